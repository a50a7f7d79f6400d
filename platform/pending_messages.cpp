#include "platform/pending_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

namespace {
int g_depth = 0;
}

void processPendingMessages()
{
    const QScopedValueRollback<int> inside(g_depth, g_depth + 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool processingPendingMessages()
{
    return g_depth > 0;
}

void processPendingMessagesWhile(const std::function<void()> &work)
{
    std::atomic_bool done = false;
    std::exception_ptr failure;
    // Posted to when the work ends, so that the wait below wakes up.
    QObject wake;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&wake, [] {}, Qt::QueuedConnection);
    }));
    thread->start();
    // Without a thread (none could be made), the work runs here.
    if (!thread->isRunning() && !thread->isFinished()) {
        work();
        return;
    }
    {
        const QScopedValueRollback<int> inside(g_depth, g_depth + 1);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}
