#include "modem_link.h"

#include "radio/modem/qt_audio.h"

#include <gtest/gtest.h>

namespace {

using kjz::modem::LoopbackChannel;

// A receiver listening to a tune carrier at 1000 Hz through noise.
struct Carrier : ModemLink
{
    explicit Carrier(double snrDb) : ModemLink(4, 31.25)
    {
        air.setNoise(LoopbackChannel::noiseForSnr(0.125, snrDb));
        tx.SendTone();
        air.run(2);
    }
};

TEST(ModemSettings, SignalToNoiseReading)
{
    TMMVARI idle;
    EXPECT_EQ(idle.wSN(), 0);
    // wSN is the S/N in 2500 Hz plus 26, so -26..11 dB fits in 0..37.
    for (double snr : {-15.0, -5.0, 5.0}) {
        Carrier c(snr);
        EXPECT_NEAR(c.rx.wSN(), snr + 26, 2) << snr;
    }
    EXPECT_EQ(Carrier(30).rx.wSN(), 37);
    ModemLink noise(4, 31.25);
    noise.air.setNoise(0.1);
    noise.air.run(2);
    EXPECT_LT(noise.rx.wSN(), 26 - 15);
}

TEST(ModemSettings, SignalToNoiseFollowsANewReceiveFrequencyAtOnce)
{
    // A sweeping caller moves the carrier and reads wSN before any new audio.
    Carrier c(0);
    EXPECT_GT(c.rx.wSN(), 20);
    c.rx.set_wRxCarrier(2500);
    EXPECT_LT(c.rx.wSN(), 10);
    c.rx.set_wRxCarrier(1000);
    EXPECT_GT(c.rx.wSN(), 20);
}

TEST(ModemSettings, NotchRemovesACarrier)
{
    Carrier c(0);
    const int heard = c.rx.wSN();
    std::vector<int> errors;
    QObject::connect(&c.rx, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    c.rx.AddNotchFreq(1000);
    c.rx.AddNotchFreq(1500);
    EXPECT_EQ(c.rx.notchFrequencies(), (std::vector<int>{1000, 1500}));
    c.air.run(2);
    EXPECT_LT(c.rx.wSN(), heard - 15);
    c.rx.DeleteNotch(0);
    EXPECT_EQ(c.rx.notchFrequencies(), (std::vector<int>{1500}));
    c.air.run(2);
    EXPECT_NEAR(c.rx.wSN(), heard, 2);
    c.rx.AddNotchFreq(2000);
    c.rx.DeleteNotch(-1);
    EXPECT_TRUE(c.rx.notchFrequencies().empty());
    c.rx.DeleteNotch(3);
    c.rx.AddNotchFreq(0);
    c.rx.AddNotchFreq(5000);
    EXPECT_EQ(errors, std::vector<int>(3, kjz::modem::ErrBadValue));
    EXPECT_TRUE(c.rx.notchFrequencies().empty());
}

TEST(ModemSettings, CharacterSetsCarryTheirText)
{
    struct
    {
        int charset;
        QString text;
    } cases[] = {{0, QString::fromUtf8("añé€")}, {128, QString::fromUtf8("日本 cq")},
                 {204, QString::fromUtf8("привет")}};
    for (const auto &c : cases) {
        ModemLink link(4, 31.25);
        link.tx.set_wCharset(c.charset);
        link.rx.set_wCharset(c.charset);
        EXPECT_EQ(link.rx.wCharset(), c.charset);
        link.send(c.text);
        // A last byte that could still begin a UTF-8 character shows once the
        // sender has clearly stopped.
        link.air.run(1.5);
        EXPECT_EQ(link.received.trimmed(), c.text) << c.charset;
        EXPECT_EQ(link.echoed, c.text) << c.charset;
    }
}

TEST(ModemSettings, SendsUtf8UnlessAnotherSetIsChosen)
{
    // A receiver reading other bytes as Cyrillic shows which bytes were sent:
    // UTF-8 reads as UTF-8 there, ANSI's "ñ" (F1) as Cyrillic "с"; Cyrillic
    // itself has no "ñ" to send.
    struct
    {
        int charset; // the sender's; -1 left as it starts
        const char *shown;
    } cases[] = {{-1, "año"}, {1, "año"}, {0, "aсo"}, {204, "ao"}};
    for (const auto &c : cases) {
        ModemLink link(4, 31.25);
        if (c.charset >= 0) link.tx.set_wCharset(c.charset);
        link.rx.set_wCharset(204);
        link.send(QString::fromUtf8("año"));
        link.air.run(1.5);
        EXPECT_EQ(link.received.trimmed(), QString::fromUtf8(c.shown)) << c.charset;
        EXPECT_EQ(link.echoed, QString::fromUtf8(c.charset == 204 ? "ao" : "año")) << c.charset;
    }
}

TEST(ModemSettings, DefaultAndUnknownCharacterSets)
{
    TMMVARI modem;
    std::vector<int> errors;
    QObject::connect(&modem, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    EXPECT_EQ(modem.wDefaultCharset(), 1);
    EXPECT_EQ(modem.wCharset(), modem.wDefaultCharset());
    modem.set_wCharset(238);
    modem.set_wCharset(77);
    EXPECT_EQ(modem.wCharset(), 238);
    EXPECT_EQ(errors, (std::vector<int>{kjz::modem::ErrBadCharset}));
}

TEST(ModemSettings, ModesAndSpeeds)
{
    TMMVARI modem;
    std::vector<int> errors;
    QObject::connect(&modem, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    EXPECT_EQ(modem.wMode(), 4);
    EXPECT_DOUBLE_EQ(modem.dblSpeed(), 31.25);
    struct
    {
        int mode;
        double asked, used;
    } cases[] = {{4, 62.5, 62.5}, {4, 60, 62.5}, {6, 62.5, 75}, {5, 110, 110},
                 {8, 32, 32},     {7, 3.9063, 3.9063}, {10, 250, 250}, {0, 93.75, 93.75}};
    for (const auto &c : cases) {
        modem.set_wMode(c.mode);
        modem.set_dblSpeed(c.asked);
        EXPECT_EQ(modem.wMode(), c.mode);
        EXPECT_DOUBLE_EQ(modem.dblSpeed(), c.used) << c.mode << " " << c.asked;
    }
    // A mode change keeps the speed as near as the new mode allows.
    modem.set_wMode(4);
    modem.set_dblSpeed(31.25);
    modem.set_wMode(5);
    EXPECT_DOUBLE_EQ(modem.dblSpeed(), 45.45);
    EXPECT_TRUE(errors.empty());
    modem.set_wMode(11);
    modem.set_wMode(-1);
    modem.set_dblSpeed(0);
    modem.set_wCollectType(3);
    EXPECT_EQ(modem.wMode(), 5);
    EXPECT_EQ(errors, std::vector<int>(4, kjz::modem::ErrBadValue));
}

TEST(ModemSettings, RangesAreKept)
{
    TMMVARI modem;
    modem.set_wModGain(40000);
    EXPECT_EQ(modem.wModGain(), 32767);
    modem.set_wModGain(-3);
    EXPECT_EQ(modem.wModGain(), 0);
    modem.set_wSQLevel(2500);
    EXPECT_EQ(modem.wSQLevel(), 2000);
    modem.set_wRxCarrier(1234);
    EXPECT_EQ(modem.wRxCarrier(), 1234);
    modem.set_wRxCarrier(-5);
    EXPECT_EQ(modem.wRxCarrier(), 0);
    EXPECT_NE(modem.dwHandle(), 0u);
    EXPECT_EQ(TMMVARI::fromHandle(modem.dwHandle()), &modem);
    EXPECT_NE(TMMVARI(nullptr).dwHandle(), modem.dwHandle());
}

TEST(ModemSettings, MissingSoundDeviceIsAnErrorNotAHang)
{
    TMMVARI modem;
    std::vector<int> errors;
    QObject::connect(&modem, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    modem.setAudioBackend(std::make_unique<kjz::modem::QtAudio>("no-such-input", "no-such-output"));
    modem.set_bNET(true);
    modem.set_bActive(true);
    EXPECT_FALSE(modem.bActive());
    EXPECT_EQ(errors, (std::vector<int>{kjz::modem::ErrNoInputDevice}));
    modem.set_bTX(true);
    EXPECT_FALSE(modem.bTX());
}

TEST(ModemSettings, WaveAndSyncCollection)
{
    ModemLink link(4, 31.25);
    int waves = 0, ffts = 0;
    QObject::connect(&link.rx, &TMMVARI::OnDrawWave, [&] { ++waves; });
    QObject::connect(&link.rx, &TMMVARI::OnDrawFFT, [&] { ++ffts; });
    link.air.run(1);
    EXPECT_GT(ffts, 10);
    EXPECT_EQ(waves, 0);
    link.rx.set_wCollectType(2);
    link.air.run(1);
    EXPECT_GT(waves, 10);
    EXPECT_EQ(link.rx.waveData().size(), 512u);
    link.rx.set_wCollectType(1);
    link.send("cq");
    EXPECT_FALSE(link.rx.waveData().empty());
}

} // namespace
