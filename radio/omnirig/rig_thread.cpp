#include "radio/omnirig/rig_thread.h"

#include "radio/omnirig/hamlib_rig.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
std::mutex g_runningMutex;
std::condition_variable g_runningChanged;
int g_running = 0;
} // namespace

struct RigThread::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool dropped = false;
    QObject *receiver = nullptr; // guarded by mutex; null once dropped

    void deliver(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, std::move(fn), Qt::QueuedConnection);
    }

    void run()
    {
        HamlibRig rig;
        const Answer answer = [this](std::function<void()> fn) { deliver(std::move(fn)); };
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return dropped || !jobs.empty(); });
                if (jobs.empty())
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job(rig, answer);
        }
        rig.close();
    }
};

RigThread::RigThread(QObject *receiver)
    : m_state(std::make_shared<State>())
{
    m_state->receiver = receiver;
    {
        std::lock_guard<std::mutex> lock(g_runningMutex);
        ++g_running;
    }
    std::thread([state = m_state] {
        state->run();
        std::lock_guard<std::mutex> lock(g_runningMutex);
        --g_running;
        g_runningChanged.notify_all();
    }).detach();
}

RigThread::~RigThread()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->receiver = nullptr;
    m_state->dropped = true;
    m_state->wake.notify_all();
}

void RigThread::post(Job job)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->jobs.push_back(std::move(job));
    m_state->wake.notify_all();
}

bool RigThread::waitForAll(int ms)
{
    std::unique_lock<std::mutex> lock(g_runningMutex);
    return g_runningChanged.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_running == 0; });
}
