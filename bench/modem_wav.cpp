// Sends text to a WAV file, or reads a WAV file, with the sound-card modem: how
// its modes were tried against other programs (scripts/fldigi_crosscheck).
//
//   modem_wav send    MODE SPEED CARRIER SNR TEXT OUT.wav [SEED]
//   modem_wav receive MODE SPEED CARRIER SNR IN.wav
//   modem_wav noise   SNR SEED IN.wav OUT.wav
//
// MODE is the modem's wMode, SPEED its dblSpeed, CARRIER the audio frequency in
// Hz, SNR the white noise added in dB in 2500 Hz against the signal's mean
// power over the blocks that carry it ("clean": none), SEED the noise's seed.
// "noise" adds noise so to another station's recording. A noisy file is scaled
// down to fit 16 bits: near the noise the noise alone peaks far above full
// scale. The receiver runs as shipped (AFC on,
// default squelch); the text it prints goes to standard output as UTF-8.
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/wav_file.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using kjz::modem::LoopbackChannel;

namespace {

void setUp(TMMVARI &modem, LoopbackChannel &air, const QStringList &args)
{
    modem.setAudioBackend(air.endpoint());
    modem.set_wMode(args[2].toInt());
    modem.set_dblSpeed(args[3].toDouble());
    modem.set_wRxCarrier(args[4].toInt());
}

void setNoise(LoopbackChannel &air, const QString &snr, double signalPower)
{
    if (snr != "clean") air.setNoise(LoopbackChannel::noiseForSnr(signalPower, snr.toDouble()));
}

// Mean power over the blocks that carry the signal, not the silence around it.
double signalPower(const std::vector<float> &x)
{
    constexpr size_t kBlock = 256;
    std::vector<double> blocks;
    for (size_t i = 0; i + kBlock <= x.size(); i += kBlock) {
        double e = 0;
        for (size_t k = 0; k < kBlock; ++k) e += double(x[i + k]) * x[i + k];
        blocks.push_back(e / kBlock);
    }
    double peak = 0;
    for (double e : blocks) peak = std::max(peak, e);
    double sum = 0;
    int count = 0;
    for (double e : blocks)
        if (e > 0.1 * peak) {
            sum += e;
            ++count;
        }
    return count ? sum / count : 0;
}

// Writes the audio, scaled down so that its peak fits the file.
int write(const QString &path, std::vector<float> audio)
{
    float peak = 0;
    for (float v : audio) peak = std::max(peak, std::abs(v));
    if (peak > 0.9f)
        for (float &v : audio) v *= 0.9f / peak;
    if (!kjz::modem::writeWav(path, audio)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// Another station's recording with noise added against its measured power.
std::vector<float> withNoise(const std::vector<float> &audio, const QString &snr, unsigned seed)
{
    LoopbackChannel air;
    air.setSeed(seed);
    setNoise(air, snr, signalPower(audio));
    air.startRecording();
    air.play(audio);
    while (air.playing()) air.run(0.1);
    return air.takeRecording();
}

int send(const QStringList &args)
{
    LoopbackChannel air;
    TMMVARI tx;
    setUp(tx, air, args);
    tx.set_bNET(true);
    tx.set_bActive(true);
    const QString text = args[6];
    int next = 0;
    QObject::connect(&tx, &TMMVARI::OnGetTxChar, [&] {
        if (next < text.size()) tx.SendText(text.mid(next++, 1));
    });
    air.startRecording();
    air.run(0.5);
    tx.set_bTX(true);
    tx.set_bReqRX(true);
    for (int i = 0; i < 6000 && tx.bTX(); ++i) air.run(0.1);
    air.run(0.5);
    // The noise is set as on another station's recording, so that both
    // transmitters are read at the same S/N.
    return write(args[7], withNoise(air.takeRecording(), args[5], args.size() > 8 ? args[8].toUInt() : 0));
}

int noise(const QStringList &args)
{
    QString error;
    const auto audio = kjz::modem::readWav(args[4], &error);
    if (!audio) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[4]), qPrintable(error));
        return 1;
    }
    return write(args[5], withNoise(*audio, args[2], args[3].toUInt()));
}

int receive(const QStringList &args)
{
    QString error;
    const auto audio = kjz::modem::readWav(args[6], &error);
    if (!audio) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[6]), qPrintable(error));
        return 1;
    }
    LoopbackChannel air;
    TMMVARI rx;
    setUp(rx, air, args);
    rx.set_bActive(true);
    QString text;
    QObject::connect(&rx, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { text += s; });
    setNoise(air, args[5], signalPower(*audio));
    air.play(*audio);
    while (air.playing()) air.run(0.1);
    air.run(1);
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 8 || args.size() == 9) && args[1] == "send") return send(args);
    if (args.size() == 7 && args[1] == "receive") return receive(args);
    if (args.size() == 6 && args[1] == "noise") return noise(args);
    std::fputs("usage: modem_wav send MODE SPEED CARRIER SNR TEXT OUT.wav [SEED]\n"
               "       modem_wav receive MODE SPEED CARRIER SNR IN.wav\n"
               "       modem_wav noise SNR SEED IN.wav OUT.wav\n",
               stderr);
    return 2;
}
