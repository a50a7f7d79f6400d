// Recordings of another program (fldigi) sending on the air, read by the receiver
// as an operator would hear them: the modes must match the stations on the air.
#include "modem_link.h"

#include "fldigi_over.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/wav_file.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

namespace {

using kjz::modem::LoopbackChannel;

struct Recording
{
    const char *file;
    int mode;
    double speed;
    const char *text;
};

void PrintTo(const Recording &r, std::ostream *os)
{
    *os << r.file;
}

class FldigiRecording : public testing::TestWithParam<Recording>
{
};

// A receiver on the air, tuned where the operator put it.
struct Listener
{
    LoopbackChannel air;
    TMMVARI rx;
    QString text;

    Listener(int mode, double speed, int carrier = 1500)
    {
        rx.setAudioBackend(air.endpoint());
        rx.set_wMode(mode);
        rx.set_dblSpeed(speed);
        rx.set_wRxCarrier(carrier);
        rx.set_bActive(true);
        QObject::connect(&rx, &TMMVARI::OnRxChar, [this](int, const QString &s, int) { text += s; });
    }
    void hear(const std::vector<float> &audio)
    {
        air.play(audio);
        while (air.playing()) air.run(0.1);
        air.run(1);
    }
};

QString receive(const std::vector<float> &audio, int mode, double speed)
{
    Listener l(mode, speed);
    l.hear(audio);
    return l.text;
}

TEST_P(FldigiRecording, TextArrives)
{
    const Recording &r = GetParam();
    const std::vector<float> audio = fldigiOver(r.file);
    ASSERT_FALSE(audio.empty());
    const QString text = receive(audio, r.mode, r.speed);
    EXPECT_TRUE(text.contains(QString::fromUtf8(r.text))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FldigiRecording,
    testing::Values(Recording{"bpsk31.wav", 4, 31.25, "cq de ea1zzz año k"},
                    Recording{"qpsk31_usb.wav", 10, 31.25, "cq de ea1zzz k"},
                    Recording{"qpsk31_lsb.wav", 9, 31.25, "cq de ea1zzz k"},
                    Recording{"rtty45_usb.wav", 6, 45.45, "CQ DE EA1ZZZ K"},
                    Recording{"mfsk16_usb.wav", 8, 15.625, "cq de ea1zzz k"},
                    Recording{"mfsk32_usb.wav", 8, 32, "cq de ea1zzz k"}),
    [](const auto &info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(FldigiRecording, TheWrongSidebandDoesNotRead)
{
    // The same recordings read on the other sideband's mode give no text.
    for (const Recording &r : {Recording{"qpsk31_usb.wav", 9, 31.25, "cq de ea1zzz k"},
                               Recording{"qpsk31_lsb.wav", 10, 31.25, "cq de ea1zzz k"},
                               Recording{"mfsk16_usb.wav", 7, 15.625, "cq de ea1zzz k"}}) {
        const std::vector<float> audio = fldigiOver(r.file);
        ASSERT_FALSE(audio.empty()) << r.file;
        EXPECT_FALSE(receive(audio, r.mode, r.speed).contains(r.text)) << r.file;
    }
}

TEST(FldigiRecording, EveryOverOfAQsoReads)
{
    // The same station's overs with the pauses of a QSO between them: each over
    // starts afresh, whatever the last one left in the receiver.
    for (const Recording &r : {Recording{"qpsk31_usb.wav", 10, 31.25, "cq de ea1zzz k"},
                               Recording{"qpsk31_lsb.wav", 9, 31.25, "cq de ea1zzz k"},
                               Recording{"bpsk31.wav", 4, 31.25, "cq de ea1zzz año k"}}) {
        const std::vector<float> over = fldigiOver(r.file);
        std::vector<float> qso;
        for (double gap : {2.0, 3.5, 2.5, 4.0}) {
            qso.insert(qso.end(), over.begin(), over.end());
            qso.resize(qso.size() + size_t(gap * 8000));
        }
        Listener l(r.mode, r.speed);
        l.hear(qso);
        EXPECT_EQ(l.text.count(QString::fromUtf8(r.text)), 4) << r.file << ": " << l.text.toStdString();
    }
}

TEST(FldigiRecording, RttyOverStartsWithItsFirstCharacter)
{
    // The carrier coming up out of the band noise (fldigi's starts on space)
    // prints nothing before the text.
    const std::vector<float> over = fldigiOver("rtty45_usb.wav");
    const double power = meanPower(over);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Listener l(6, 45.45);
        l.air.setSeed(seed);
        l.air.setNoise(LoopbackChannel::noiseForSnr(power, 3));
        l.air.run(2);
        l.text.clear();
        l.hear(over);
        EXPECT_EQ(l.text.trimmed(), "CQ DE EA1ZZZ K") << "seed " << seed;
    }
}

TEST(FldigiRecording, RttyReadsNearTheNoise)
{
    // fldigi's bits come up to a tenth of a bit early or late, its frames
    // run about 7.6 bits and its keying is soft. Three overs back to back at
    // -8 dB in 2500 Hz (against their power), over eight noises.
    const std::vector<float> over = fldigiOver("rtty45_usb.wav");
    const double power = meanPower(over);
    std::vector<float> overs;
    for (int i = 0; i < 3; ++i) overs.insert(overs.end(), over.begin(), over.end());
    const QString sent = "CQ DE EA1ZZZ K CQ DE EA1ZZZ K CQ DE EA1ZZZ K";
    int wrong = 0;
    QString read;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Listener l(6, 45.45);
        l.air.setSeed(seed);
        l.air.setNoise(LoopbackChannel::noiseForSnr(power, -8));
        l.hear(overs);
        wrong += charactersWrong(sent, l.text.simplified());
        read += "\n" + l.text.simplified();
    }
    // A receiver that dropped each frame whose start or stop bit read
    // weakly wrong, timed each frame on the clearest reading of the noise
    // and summed each bit square got 43 of 352 characters wrong; 10 now.
    EXPECT_LE(wrong, 20) << read.toStdString();
}

TEST(FldigiRecording, BpskOverRisingOutOfTheNoiseReadsFromItsFirstWord)
{
    // fldigi's BPSK31 over comes up out of the band noise (-10 dB in 2500 Hz,
    // against its power) at every eighth of a symbol against the receiver's
    // clock, which has run on the noise alone for two seconds; eight noises.
    const std::vector<float> over = fldigiOver("bpsk31.wav");
    const double power = meanPower(over);
    const QString sent = "cq de ea1zzz año k";
    int lost = 0;
    QString read;
    for (int eighth = 0; eighth < 8; ++eighth)
        for (unsigned seed = 1; seed <= 8; ++seed) {
            Listener l(4, 31.25);
            l.air.setSeed(seed);
            l.air.setNoise(LoopbackChannel::noiseForSnr(power, -10));
            l.air.run(2.0 + eighth / 31.25 / 8);
            l.hear(over);
            lost += charactersLost(sent, l.text.simplified());
            read += "\n" + l.text.simplified();
        }
    // A clock that only tracked early and late samples could stand for
    // seconds half a symbol out, where their difference reads almost
    // nothing: 24 of the 1152 characters were lost; 4 now.
    EXPECT_LE(lost, 12) << read.toStdString();
}

TEST(FldigiRecording, MfskReadsHalfAToneOff)
{
    // Tuned 8 Hz off an MFSK16 station, either side: the receiver finds the
    // station's tones and sits on them.
    const std::vector<float> over = fldigiOver("mfsk16_usb.wav");
    for (int tuned : {1492, 1508}) {
        Listener l(8, 15.625, tuned);
        l.hear(over);
        EXPECT_TRUE(l.text.contains("cq de ea1zzz k")) << tuned << " Hz: " << l.text.toStdString();
        EXPECT_NEAR(l.rx.wRxCarrier(), 1500, 1) << tuned << " Hz";
    }
}

TEST(FldigiRecording, MfskStaysOnItsStationBesideAStrongOne)
{
    // A strong MFSK16 station 300 Hz up calls on a quiet air, and goes on while
    // the station the receiver is tuned to calls: the receiver neither follows
    // it nor loses its own.
    Listener l(8, 15.625);
    TMMVARI strong;
    strong.setAudioBackend(l.air.endpoint());
    strong.set_wMode(8);
    strong.set_dblSpeed(15.625);
    strong.set_wRxCarrier(1800);
    strong.set_wModGain(32767);
    strong.set_bNET(true);
    strong.set_bActive(true);
    QObject::connect(&strong, &TMMVARI::OnGetTxChar, [&] { strong.SendText("cq de ea2yyy "); });
    strong.set_bTX(true);
    l.air.run(20);
    EXPECT_NEAR(l.rx.wRxCarrier(), 1500, 1);
    l.text.clear();
    l.hear(fldigiOver("mfsk16_usb.wav"));
    EXPECT_TRUE(l.text.contains("cq de ea1zzz k")) << l.text.toStdString();
    EXPECT_NEAR(l.rx.wRxCarrier(), 1500, 1);
}

TEST(WavFile, WritesAndReadsBackTheModemsAudio)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.wav");
    const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.5f, -1.0f};
    ASSERT_TRUE(kjz::modem::writeWav(path, samples));
    const auto back = kjz::modem::readWav(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), samples.size());
    EXPECT_NEAR((*back)[1], 0.5f, 1e-4);
    EXPECT_NEAR((*back)[3], 1.0f, 1e-4); // clipped
    EXPECT_NEAR((*back)[4], -1.0f, 1e-4);
    QString error;
    EXPECT_FALSE(kjz::modem::readWav(QString(KJZ_TEST_FIXTURES "/radio/modem/README.md"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
