#include "exchange/ports/received_texts.h"

#include "app/main_window.h"
#include "platform/guard.h"

#include <deque>
#include <utility>

namespace {
std::deque<std::pair<ReceivedTexts::Kind, QString>> g_queue;
bool g_running = false;
} // namespace

void ReceivedTexts::add(Kind kind, const QString &text)
{
    g_queue.emplace_back(kind, text);
    if (g_running)
        return;
    g_running = true;
    while (!g_queue.empty()) {
        const std::pair<Kind, QString> next = std::move(g_queue.front());
        g_queue.pop_front();
        if (!Form1)
            continue;
        guarded([&next] {
            if (next.first == Kind::Command)
                Form1->ProcesarQSODesdeCadenaTCP_External(next.second);
            else
                Form1->ProcesarQSODesdeCadenaUDP(next.second);
        })();
    }
    g_running = false;
}

int ReceivedTexts::waiting()
{
    return int(g_queue.size());
}
