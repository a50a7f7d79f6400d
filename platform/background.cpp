#include "platform/background.h"

#include "platform/worker.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

class BackgroundJob final : public Worker
{
public:
    BackgroundJob(QObject *context, std::function<void()> work, std::function<void()> done)
        : m_context(context), m_work(std::move(work)), m_done(std::move(done))
    {
    }

private:
    void Execute() override
    {
        m_work();
        // Through the application object, which outlives every context.
        QMetaObject::invokeMethod(
            qApp,
            [context = m_context, done = m_done] {
                if (context)
                    done();
            },
            Qt::QueuedConnection);
    }

    QPointer<QObject> m_context;
    std::function<void()> m_work;
    std::function<void()> m_done;
};

} // namespace

void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done)
{
    (new BackgroundJob(context ? context : qApp, std::move(work), std::move(done)))->Start();
}
