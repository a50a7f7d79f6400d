// Character error rate against signal-to-noise (in 2500 Hz) through the loopback
// channel, and the CPU time one modem needs per second of audio.
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/wav_file.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

using kjz::modem::LoopbackChannel;

// Mean power of a constant-envelope signal at the default transmit level.
constexpr double kSignalPower = 0.125;

struct Mode
{
    const char *name;
    int mode;
    double speed;
    bool upper;
};

const Mode kModes[] = {{"BPSK31", 4, 31.25, false},
                       {"QPSK31", 10, 31.25, false},
                       {"RTTY45", 6, 45.45, true},
                       {"MFSK16", 8, 15.625, false}};

const char kText[] = "the quick brown fox jumps over the lazy dog 0123456789 "
                     "cq cq de ea1abc ea1abc pse k ";

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Edit distance, counting substitutions, insertions and deletions as errors.
int distance(const QString &a, const QString &b)
{
    std::vector<int> prev(size_t(b.size()) + 1), cur(prev.size());
    for (int j = 0; j <= b.size(); ++j) prev[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (int j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] != b[j - 1])});
        std::swap(prev, cur);
    }
    return prev[size_t(b.size())];
}

// What the noise is set against: the steady tuning carrier, or the text as sent (its
// mean power over the whole transmission, as a recording's is measured).
enum class PowerOf { Carrier, Text };

// A modem on the air in a mode, its carrier at 1500 Hz.
void tune(TMMVARI &modem, LoopbackChannel &air, int mode, double speed)
{
    modem.setAudioBackend(air.endpoint());
    modem.set_wMode(mode);
    modem.set_dblSpeed(speed);
    modem.set_wRxCarrier(1500);
}

// Mean power of `text` as the modem sends it, measured on a clean air.
double textPower(const Mode &m, const QString &text)
{
    LoopbackChannel air;
    TMMVARI tx;
    tune(tx, air, m.mode, m.speed);
    tx.set_bNET(true);
    tx.set_bActive(true);
    int next = 0;
    QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] {
        if (next < text.size()) tx.SendText(text.mid(next++, 1));
    });
    tx.set_bTX(true);
    tx.set_bReqRX(true);
    for (int i = 0; i < 6000 && tx.bTX(); ++i) air.run(0.1);
    return air.sentPower();
}

// Sends `repeats` copies of the text at snrDb, 3 Hz off the receiver's frequency, and
// returns the character error rate. The receiver runs as shipped (AFC, squelch 3).
double characterErrors(const Mode &m, double snrDb, int repeats, unsigned seed, PowerOf powerOf = PowerOf::Carrier)
{
    LoopbackChannel air;
    TMMVARI tx, rx;
    for (TMMVARI *modem : {&tx, &rx})
        tune(*modem, air, m.mode, m.speed);
    tx.set_bNET(true);
    tx.set_bActive(true);
    rx.set_bActive(true);
    QString text;
    for (int i = 0; i < repeats; ++i) text += kText;
    if (m.upper) text = text.toUpper();
    int next = 0;
    QString received;
    bool sending = false;
    QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] {
        if (sending && next < text.size()) tx.SendText(text.mid(next++, 1));
    });
    QObject::connect(&rx, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { received += s; });
    // The sent power sets the noise: measure it on a clean carrier first;
    // RTTY on its idle, as its keying is sent below its tuning carrier.
    air.setSeed(seed);
    air.setOffset(3);
    if (m.mode != 6)
        tx.SendTone();
    else
        tx.set_bTX(true);
    air.run(0.5);
    double power = air.sentPower();
    tx.set_bTX(false);
    sending = true;
    const auto sendText = [&] {
        tx.set_bTX(true);
        tx.set_bReqRX(true);
        for (int i = 0; i < 6000 && tx.bTX(); ++i) air.run(0.1);
    };
    if (powerOf == PowerOf::Text)
        power = textPower(m, text);
    air.setNoise(LoopbackChannel::noiseForSnr(power, snrDb));
    air.run(1);
    received.clear();
    sendText();
    air.run(1);
    return double(distance(received.trimmed(), text.trimmed())) / text.size();
}

void BM_CharacterErrors(benchmark::State &state)
{
    const Mode &m = kModes[state.range(0)];
    const double snr = double(state.range(1));
    double cer = 0;
    for (auto _ : state) cer = characterErrors(m, snr, 10, unsigned(state.range(1) + 100));
    state.SetLabel(std::string(m.name) + " SNR " + std::to_string(int(snr)) + " dB");
    state.counters["CER_percent"] = cer * 100;
}

void snrGrid(benchmark::internal::Benchmark *b)
{
    const std::vector<std::vector<int>> grid = {
        {-16, -14, -12, -10, -8, -6}, // BPSK31
        {-14, -12, -10, -8, -6, -4},  // QPSK31
        {-10, -8, -6, -4, -3, -2},    // RTTY45
        {-18, -16, -14, -12, -10, -8}, // MFSK16
    };
    for (int m = 0; m < 4; ++m)
        for (int snr : grid[size_t(m)]) b->Args({m, snr});
}

BENCHMARK(BM_CharacterErrors)->Apply(snrGrid)->Iterations(1)->Unit(benchmark::kSecond);

// The goals near the threshold, averaged over eight noise seeds (worst seed too).
void BM_CharacterErrorsOverSeeds(benchmark::State &state)
{
    const Mode &m = kModes[state.range(0)];
    const double snr = double(state.range(1));
    const PowerOf powerOf = state.range(2) ? PowerOf::Text : PowerOf::Carrier;
    constexpr int kSeeds = 8;
    double mean = 0, worst = 0;
    for (auto _ : state) {
        mean = worst = 0;
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            const double cer = characterErrors(m, snr, 3, seed * 7919, powerOf);
            mean += cer / kSeeds;
            worst = std::max(worst, cer);
        }
    }
    state.SetLabel(std::string(m.name) + " SNR " + std::to_string(int(snr)) + " dB against the "
                   + (powerOf == PowerOf::Text ? "text" : "carrier") + ", 8 seeds");
    state.counters["CER_percent"] = mean * 100;
    state.counters["worst_seed_percent"] = worst * 100;
}

BENCHMARK(BM_CharacterErrorsOverSeeds)
    ->Args({0, -12, 0})
    ->Args({0, -12, 1})
    ->Args({1, -12, 0})
    ->Args({1, -12, 1})
    ->Args({1, -10, 0})
    ->Args({2, -10, 0})
    ->Args({3, -14, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// QSO overs: one station's overs with random pauses of 2 to 4 s between them,
// twelve sets of six, clean and at -5 dB in 2500 Hz; an over counts as read
// when its whole text is printed. Range 0: this modem sends (QPSK31 USB and
// LSB alike), 1: fldigi's recorded over (tests/fixtures/radio/modem).
void BM_QpskOversRead(benchmark::State &state)
{
    const bool fldigi = state.range(0) == 1;
    const double snr = double(state.range(1));
    int read = 0, sent = 0;
    for (auto _ : state) {
        read = sent = 0;
        for (unsigned set = 0; set < 12; ++set) {
            const int mode = set % 2 ? 9 : 10;
            LoopbackChannel air;
            air.setSeed(set + 1);
            TMMVARI tx, rx;
            for (TMMVARI *modem : {&tx, &rx})
                tune(*modem, air, mode, 31.25);
            tx.set_bNET(true);
            tx.set_bActive(true);
            rx.set_bActive(true);
            QString received;
            QObject::connect(&rx, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { received += s; });
            const QString text = fldigi ? "cq de ea1zzz k" : "cq cq de ea1xyz ea1xyz k";
            int next = 0;
            QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] {
                if (next < text.size()) tx.SendText(text.mid(next++, 1));
            });
            std::vector<float> over;
            if (fldigi) {
                const QString file = mode == 10 ? "qpsk31_usb.wav" : "qpsk31_lsb.wav";
                over = kjz::modem::readWav(QString(KJZ_SOURCE_DIR "/tests/fixtures/radio/modem/") + file).value_or(std::vector<float>());
            }
            double power = kSignalPower;
            if (fldigi && !over.empty()) {
                power = 0;
                for (float v : over) power += double(v) * v / double(over.size());
            }
            if (snr < 50) air.setNoise(LoopbackChannel::noiseForSnr(power, snr));
            std::mt19937 rng(set);
            std::uniform_real_distribution<double> gap(2, 4);
            for (int o = 0; o < 6; ++o, ++sent) {
                if (fldigi) {
                    air.play(over);
                    while (air.playing()) air.run(0.1);
                } else {
                    next = 0;
                    tx.set_bTX(true);
                    tx.set_bReqRX(true);
                    for (int i = 0; i < 600 && tx.bTX(); ++i) air.run(0.1);
                }
                air.run(gap(rng));
            }
            read += int(received.count(text));
        }
    }
    state.SetLabel(std::string(fldigi ? "fldigi's" : "own") + " QPSK31 overs, " +
                   (snr < 50 ? std::to_string(int(snr)) + " dB" : std::string("clean")));
    state.counters["overs_read"] = read;
    state.counters["overs_sent"] = sent;
}

BENCHMARK(BM_QpskOversRead)
    ->Args({0, 99})
    ->Args({0, -5})
    ->Args({1, 99})
    ->Args({1, -5})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Characters a receiver prints from a minute of band noise at the default squelch.
void BM_NoisePrintsPerMinute(benchmark::State &state)
{
    const Mode &m = kModes[state.range(0)];
    int printed = 0;
    for (auto _ : state) {
        printed = 0;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            LoopbackChannel air;
            air.setSeed(seed);
            TMMVARI rx;
            tune(rx, air, m.mode, m.speed);
            rx.set_bActive(true);
            QObject::connect(&rx, &TMMVARI::OnRxChar, [&](int, const QString &, int) { ++printed; });
            air.setNoise(0.1);
            air.run(60);
        }
    }
    state.SetLabel(std::string(m.name) + ": noise only, 4 minutes");
    state.counters["chars_per_minute"] = printed / 4.0;
}

BENCHMARK(BM_NoisePrintsPerMinute)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

// How far the RTTY signal reaches: the strongest spectrum level beyond 200 Hz
// either side of its centre, against the strongest within, over random text.
void BM_RttySkirt(benchmark::State &state)
{
    double skirtDb = 0;
    for (auto _ : state) {
        LoopbackChannel air;
        TMMVARI tx;
        tune(tx, air, 6, 45.45);
        tx.set_bNET(true);
        tx.set_bActive(true);
        std::mt19937 rng(7);
        QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] { tx.SendText(QString(QChar('A' + int(rng() % 26)))); });
        air.startRecording();
        tx.set_bTX(true);
        air.run(20);
        const std::vector<float> x = air.takeRecording();
        // Averaged periodogram, Blackman-Harris window (sidelobes below -92 dB).
        constexpr int kN = 4096;
        std::vector<double> window(kN), power(kN / 2);
        for (int i = 0; i < kN; ++i) {
            const double a = 2 * M_PI * i / (kN - 1);
            window[size_t(i)] = 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
        }
        for (size_t start = kN; start + kN <= x.size(); start += kN / 2) {
            std::vector<std::complex<double>> f(kN);
            for (int i = 0; i < kN; ++i) f[size_t(i)] = x[start + size_t(i)] * window[size_t(i)];
            fft(f);
            for (int k = 0; k < kN / 2; ++k) power[size_t(k)] += std::norm(f[size_t(k)]);
        }
        double inside = 0, outside = 0;
        for (int k = 0; k < kN / 2; ++k) {
            double &side = std::abs(k * 8000.0 / kN - 1500) <= 200 ? inside : outside;
            side = std::max(side, power[size_t(k)]);
        }
        skirtDb = 10 * std::log10(outside / inside);
    }
    state.SetLabel("RTTY45: level beyond 200 Hz of the centre");
    state.counters["skirt_dB"] = skirtDb;
}

BENCHMARK(BM_RttySkirt)->Iterations(1)->Unit(benchmark::kMillisecond);

// One receiving modem working through one second of noisy audio per iteration.
void BM_ReceiveOneSecond(benchmark::State &state)
{
    const Mode &m = kModes[state.range(0)];
    LoopbackChannel air;
    TMMVARI rx;
    rx.setAudioBackend(air.endpoint());
    rx.set_wMode(m.mode);
    rx.set_dblSpeed(m.speed);
    rx.set_bActive(true);
    air.setNoise(0.1);
    for (auto _ : state) air.run(1.0);
    state.SetLabel(std::string(m.name) + ": CPU time per second of audio");
}

BENCHMARK(BM_ReceiveOneSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
