#include "exchange/ports/received_texts.h"

#include "app/main_window.h"
#include "platform/guard.h"

#include <QCoreApplication>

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
bool g_running = false;
bool g_scheduled = false;

void runQueue()
{
    g_scheduled = false;
    g_running = true;
    while (!g_queue.empty()) {
        const Received next = std::move(g_queue.front());
        g_queue.pop_front();
        if (!Form1)
            continue;
        guarded([&next] {
            switch (next.kind) {
            case ReceivedTexts::Kind::Command:
                Form1->ProcesarQSODesdeCadenaTCP_External(next.text);
                break;
            case ReceivedTexts::Kind::Record:
                Form1->ProcesarQSODesdeCadenaUDP(next.text);
                break;
            case ReceivedTexts::Kind::FromSlave:
                Form1->ProcesarQSORecibidoDesdeEsclavoEnMaster(next.text, next.origin);
                break;
            case ReceivedTexts::Kind::FromMaster:
                Form1->ProcesarQSORecibidoDesdeMaster(next.text);
                break;
            }
        })();
    }
    g_running = false;
}
} // namespace

void ReceivedTexts::add(Kind kind, const QString &text, int origin)
{
    g_queue.push_back(Received{kind, text, origin});
    if (g_running || g_scheduled)
        return;
    // Carried out after the socket's read handler has returned: a socket does
    // not report text that arrives while its read handler still runs.
    g_scheduled = true;
    QMetaObject::invokeMethod(qApp, runQueue, Qt::QueuedConnection);
}

void ReceivedTexts::runWaiting()
{
    if (g_running)
        return;
    // A datagram reaches this thread through a queued call: once posted, it has been received too.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    runQueue();
}

int ReceivedTexts::waiting()
{
    return int(g_queue.size());
}
