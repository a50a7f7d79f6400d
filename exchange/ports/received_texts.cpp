#include "exchange/ports/received_texts.h"

#include "platform/guard.h"
#include "platform/pending_messages.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QThread>

#include <deque>
#include <utility>

namespace {
struct Received
{
    ReceivedTexts::Kind kind;
    QString text;
    int origin;
};
std::deque<Received> g_queue;
ReceivedTexts::Carrier g_carrier;
bool g_running = false;
bool g_scheduled = false;
// While the queue lets the loop take the user's keys and clicks between two
// texts, the level of that loop: the next text waits for that turn to end, but
// runs in a dialog the input opens with a loop of its own.
int g_turnLevel = -1;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

void carryOut(const Received &next)
{
    if (!g_carrier)
        return;
    guarded([&next] { g_carrier(next.kind, next.text, next.origin); })();
}

void runNext();

// One text per turn of the event loop: between two texts the loop takes the
// user's keys and clicks and paints, however many texts wait.
void schedule()
{
    if (g_scheduled || g_queue.empty())
        return;
    g_scheduled = true;
    QMetaObject::invokeMethod(qApp, runNext, Qt::QueuedConnection);
}

void runNext()
{
    g_scheduled = false;
    if (g_queue.empty())
        return;
    // Inside a handler that lets pending messages run (a text's own add among
    // them), or while the user's input is taken, the queue waits as that input does.
    if (g_running || processingPendingMessages() || loopLevel() <= g_turnLevel) {
        if (!g_running)
            schedule();
        return;
    }
    const Received next = std::move(g_queue.front());
    g_queue.pop_front();
    g_running = true;
    carryOut(next);
    g_running = false;
    {
        // The handler let pending messages run without the user's input: the
        // keys and clicks that came meanwhile, and the paints, go before the next text.
        const QScopedValueRollback<int> turn(g_turnLevel, loopLevel());
        QCoreApplication::processEvents();
    }
    schedule();
}
} // namespace

void ReceivedTexts::add(Kind kind, const QString &text, int origin)
{
    g_queue.push_back(Received{kind, text, origin});
    // Carried out after the socket's read handler has returned: a socket does
    // not report text that arrives while its read handler still runs.
    schedule();
}

void ReceivedTexts::runWaiting()
{
    if (g_running)
        return;
    // A datagram reaches this thread through a queued call: once posted, it has been received too.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    g_running = true;
    while (!g_queue.empty()) {
        const Received next = std::move(g_queue.front());
        g_queue.pop_front();
        carryOut(next);
    }
    g_running = false;
}

void ReceivedTexts::setCarrier(Carrier carrier)
{
    g_carrier = std::move(carrier);
}

int ReceivedTexts::waiting()
{
    return int(g_queue.size());
}
