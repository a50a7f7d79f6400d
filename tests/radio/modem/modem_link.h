// Two modems on one loopback channel: one sends, the other receives.
#pragma once

#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"

#include <QString>

#include <algorithm>
#include <ostream>
#include <vector>

// Characters wrong: the edit distance from what was sent to what was read.
inline int charactersWrong(const QString &sent, const QString &read)
{
    std::vector<int> prev(size_t(read.size()) + 1), cur(prev.size());
    for (size_t j = 0; j < prev.size(); ++j) prev[j] = int(j);
    for (qsizetype i = 1; i <= sent.size(); ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= read.size(); ++j)
            cur[size_t(j)] = std::min({prev[size_t(j)] + 1, cur[size_t(j) - 1] + 1,
                                       prev[size_t(j) - 1] + (sent[i - 1] != read[j - 1] ? 1 : 0)});
        std::swap(prev, cur);
    }
    return prev.back();
}

// Characters of what was sent missing from what was read, wherever they
// fall; what was read besides them does not count.
inline int charactersLost(const QString &sent, const QString &read)
{
    std::vector<int> prev(size_t(read.size()) + 1), cur(prev.size());
    for (qsizetype i = 1; i <= sent.size(); ++i) {
        for (qsizetype j = 1; j <= read.size(); ++j)
            cur[size_t(j)] = sent[i - 1] == read[j - 1] ? prev[size_t(j) - 1] + 1
                                                       : std::max(prev[size_t(j)], cur[size_t(j) - 1]);
        std::swap(prev, cur);
    }
    return int(sent.size()) - prev.back();
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

struct ModemLink
{
    kjz::modem::LoopbackChannel air;
    TMMVARI tx, rx;
    QString text;       // what tx sends, pulled one character at a time
    int next = 0;
    QString received;   // what rx printed
    QString echoed;     // what tx echoed while sending
    std::vector<int> states;
    std::vector<int> ptt;
    QString pulled;

    ModemLink(int mode, double speed, int carrier = 1000)
    {
        for (TMMVARI *m : {&tx, &rx}) {
            m->setAudioBackend(air.endpoint());
            m->set_wMode(mode);
            m->set_dblSpeed(speed);
            m->set_wRxCarrier(carrier);
        }
        tx.set_bNET(true);
        tx.set_bActive(true);
        rx.set_bActive(true);
        QObject::connect(&rx, &TMMVARI::OnRxChar,
                         [this](int, const QString &s, int) { received += s; });
        QObject::connect(&tx, &TMMVARI::OnRxChar, [this](int, const QString &s, int) { echoed += s; });
        QObject::connect(&tx, &TMMVARI::OnTxState, [this](int s) { states.push_back(s); });
        QObject::connect(&tx, &TMMVARI::OnPTT, [this](int k) { ptt.push_back(k); });
        QObject::connect(&tx, &TMMVARI::OnGetTxChar, [this] {
            if (next < text.size()) {
                pulled += text.at(next);
                tx.SendText(text.mid(next++, 1));
            }
        });
    }

    // Sends the text and returns to receive; runs the air until the transmitter
    // is back in receive (or maxSeconds), plus a little.
    void send(const QString &t, double maxSeconds = 60)
    {
        text = t;
        next = 0;
        tx.set_bTX(true);
        tx.set_bReqRX(true);
        for (double s = 0; s < maxSeconds && tx.bTX(); s += 0.1) air.run(0.1);
        air.run(0.5);
    }
};
