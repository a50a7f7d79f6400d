#include "exchange/ports/received_texts.h"

#include "app/main_window.h"
#include "platform/guard.h"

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
} // namespace

void ReceivedTexts::add(Kind kind, const QString &text, int origin)
{
    g_queue.push_back(Received{kind, text, origin});
    if (g_running)
        return;
    g_running = true;
    while (!g_queue.empty()) {
        const Received next = std::move(g_queue.front());
        g_queue.pop_front();
        if (!Form1)
            continue;
        guarded([&next] {
            switch (next.kind) {
            case Kind::Command:
                Form1->ProcesarQSODesdeCadenaTCP_External(next.text);
                break;
            case Kind::Record:
                Form1->ProcesarQSODesdeCadenaUDP(next.text);
                break;
            case Kind::FromSlave:
                Form1->ProcesarQSORecibidoDesdeEsclavoEnMaster(next.text, next.origin);
                break;
            case Kind::FromMaster:
                Form1->ProcesarQSORecibidoDesdeMaster(next.text);
                break;
            }
        })();
    }
    g_running = false;
}

int ReceivedTexts::waiting()
{
    return int(g_queue.size());
}
