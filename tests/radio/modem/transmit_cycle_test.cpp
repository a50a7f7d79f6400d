#include "modem_link.h"

#include "radio/modem/fft_power.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(TransmitCycle, KeysSendsInOrderAndReturnsToReceive)
{
    ModemLink link(4, 31.25);
    link.send("abc");
    EXPECT_EQ(link.ptt, (std::vector<int>{1, 0}));
    EXPECT_EQ(link.states, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(link.pulled, QString("abc"));
    EXPECT_EQ(link.echoed, QString("abc"));
    EXPECT_FALSE(link.tx.bTX());
    EXPECT_FALSE(link.tx.bReqRX());
}

TEST(TransmitCycle, ReturnAskedWhileSendingComesAfterTheText)
{
    ModemLink link(6, 45.45);
    link.text = "RYRY";
    link.tx.set_bTX(true);
    link.air.run(1.0);
    EXPECT_TRUE(link.tx.bTX());
    EXPECT_EQ(link.states, (std::vector<int>{3, 1}));
    link.tx.set_bReqRX(true);
    EXPECT_TRUE(link.tx.bReqRX());
    EXPECT_EQ(link.states.back(), 2);
    for (int i = 0; i < 100 && link.tx.bTX(); ++i) link.air.run(0.1);
    EXPECT_EQ(link.echoed, QString("RYRY"));
    EXPECT_EQ(link.states, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(link.ptt, (std::vector<int>{1, 0}));
}

TEST(TransmitCycle, WithNothingToSendItIdlesUntilTold)
{
    ModemLink link(4, 31.25);
    link.tx.set_bTX(true);
    link.air.run(3);
    EXPECT_TRUE(link.tx.bTX());
    link.text = "k";
    link.tx.set_bReqRX(true);
    for (int i = 0; i < 100 && link.tx.bTX(); ++i) link.air.run(0.1);
    EXPECT_EQ(link.echoed, QString("k"));
}

TEST(TransmitCycle, ClearingBtxStopsAtOnce)
{
    ModemLink link(4, 31.25);
    link.text = "a long text that will not be sent";
    link.tx.set_bTX(true);
    link.air.run(1.5);
    link.tx.set_bTX(false);
    EXPECT_FALSE(link.tx.bTX());
    EXPECT_EQ(link.states.back(), 0);
    EXPECT_EQ(link.ptt, (std::vector<int>{1, 0}));
    // Set and at once cleared (as the window does once after showing): the
    // states pass, the transmitter is never keyed.
    link.states.clear();
    link.ptt.clear();
    link.tx.set_bTX(true);
    link.tx.set_bTX(false);
    link.air.run(0.5);
    EXPECT_EQ(link.states, (std::vector<int>{3, 0}));
    EXPECT_TRUE(link.ptt.empty());
}

TEST(TransmitCycle, TuneCarrierAndSingleTone)
{
    for (bool single : {false, true}) {
        ModemLink link(4, 31.25);
        if (single) {
            link.tx.set_bSendSingleTone(true);
            link.tx.set_bTX(true);
        } else {
            link.tx.SendTone();
        }
        link.air.run(1);
        EXPECT_EQ(link.states, (std::vector<int>{3, 4})) << single;
        EXPECT_TRUE(link.pulled.isEmpty());
        // The receiver hears a carrier on the frequency.
        EXPECT_GT(link.rx.wSN(), 26);
        link.tx.set_bReqRX(true);
        link.air.run(0.2);
        EXPECT_EQ(link.states, (std::vector<int>{3, 4, 2, 0})) << single;
        EXPECT_EQ(link.ptt, (std::vector<int>{1, 0}));
    }
}

TEST(TransmitCycle, TransmitLevelFollowsModGain)
{
    double power[2];
    for (int i : {0, 1}) {
        ModemLink link(6, 45.45);
        link.tx.set_wModGain(i == 0 ? 32767 : 8192);
        link.tx.SendTone();
        link.air.run(1);
        power[i] = link.air.sentPower();
    }
    EXPECT_NEAR(power[0], 0.5, 0.02);
    EXPECT_NEAR(power[1] / power[0], 1.0 / 16, 0.01);
}

TEST(TransmitCycle, RttyAtFullLevelStaysWithinFullScaleAndItsBand)
{
    // Random letters at the top of the power slider, at every speed: the keyed
    // and filtered signal never asks the sound card for more than full scale
    // (which it would clip, splattering over the neighbours), and what lies
    // beyond 200 Hz of the centre stays 60 dB down.
    for (double speed : {45.45, 75.0, 110.0}) {
        ModemLink link(6, speed, 1500);
        link.tx.set_wModGain(32767);
        std::mt19937 rng(7);
        QObject::disconnect(&link.tx, &TMMVARI::OnGetTxChar, nullptr, nullptr);
        QObject::connect(&link.tx, &TMMVARI::OnGetTxChar,
                         [&] { link.tx.SendText(QString(QChar('A' + int(rng() % 26)))); });
        link.air.startRecording();
        link.tx.set_bTX(true);
        link.air.run(12);
        link.tx.set_bReqRX(true);
        link.air.run(2);
        const std::vector<float> x = link.air.takeRecording();
        float peak = 0;
        for (float v : x) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 1.0f) << speed << " baud";
        EXPECT_GT(peak, 0.8f) << speed << " baud: the slider's top is still full power";
        kjz::modem::Spectrum spectrum;
        std::vector<float> held(kjz::modem::Spectrum::kSize / 2, -200);
        for (size_t i = 0; i + 512 <= x.size(); i += 512)
            if (spectrum.feed(x.data() + i, 512))
                for (size_t k = 0; k < held.size(); ++k) held[k] = std::max(held[k], spectrum.powerDb()[k]);
        float inside = -200, outside = -200;
        for (size_t k = 0; k < held.size(); ++k) {
            float &side = std::abs(k * kjz::modem::Spectrum::binHz() - 1500) <= 200 ? inside : outside;
            side = std::max(side, held[k]);
        }
        EXPECT_LT(outside - inside, -60) << speed << " baud";
    }
}

// A sound card's output: a fifth of a second of buffer kept full, 20 ms played
// per tick, as the Qt back-end drives it.
class BufferedDevice : public kjz::modem::AudioBackend
{
public:
    int start(kjz::modem::AudioClient *client, bool) override
    {
        client_ = client;
        return 0;
    }
    void stop() override { client_ = nullptr; }
    int pendingOutput() const override { return int(queue_.size()); }

    // At each unkey, whether sent audio was still unplayed.
    void watch(TMMVARI &modem)
    {
        QObject::connect(&modem, &TMMVARI::OnPTT, [this](int k) {
            if (k == 0) cutOff.push_back(std::any_of(queue_.begin(), queue_.end(), [](float v) { return v != 0; }));
        });
    }
    void run(double seconds)
    {
        for (int tick = 0; tick < seconds * 50 && client_; ++tick) {
            for (int i = 0; i < 160 && !queue_.empty(); ++i) queue_.pop_front();
            std::vector<float> block(1600 - queue_.size());
            client_->audioOut(block.data(), int(block.size()));
            queue_.insert(queue_.end(), block.begin(), block.end());
        }
    }
    std::vector<bool> cutOff;

private:
    kjz::modem::AudioClient *client_ = nullptr;
    std::deque<float> queue_;
};

TEST(TransmitCycle, UnkeysOnceTheDeviceHasPlayedTheEnd)
{
    for (bool tone : {false, true}) {
        TMMVARI modem;
        auto device = std::make_unique<BufferedDevice>();
        BufferedDevice *card = device.get();
        modem.setAudioBackend(std::move(device));
        modem.set_bNET(true);
        modem.set_bActive(true);
        card->watch(modem);
        bool sent = false;
        QObject::connect(&modem, &TMMVARI::OnGetTxChar, [&] {
            if (!std::exchange(sent, true)) modem.SendText("k");
        });
        tone ? modem.SendTone() : modem.set_bTX(true);
        card->run(1);
        modem.set_bReqRX(true);
        card->run(5);
        EXPECT_FALSE(modem.bTX()) << tone;
        EXPECT_EQ(card->cutOff, std::vector<bool>{false}) << tone;
    }
}

TEST(TransmitCycle, RefusedWhenOffOrReceiveOnly)
{
    TMMVARI modem;
    std::vector<int> errors, ptt;
    QObject::connect(&modem, &TMMVARI::OnError, [&](int e) { errors.push_back(e); });
    QObject::connect(&modem, &TMMVARI::OnPTT, [&](int k) { ptt.push_back(k); });
    modem.set_bTX(true);
    kjz::modem::LoopbackChannel air;
    modem.setAudioBackend(air.endpoint());
    modem.set_bActive(true); // bNET false: receive only
    modem.set_bTX(true);
    EXPECT_EQ(errors, (std::vector<int>{kjz::modem::ErrCannotTransmit, kjz::modem::ErrCannotTransmit}));
    EXPECT_TRUE(ptt.empty());
    EXPECT_FALSE(modem.bTX());
}

TEST(TransmitCycle, SwitchingOffUnkeys)
{
    ModemLink link(4, 31.25);
    link.tx.set_bTX(true);
    link.air.run(0.5);
    link.tx.set_bActive(false);
    EXPECT_FALSE(link.tx.bActive());
    EXPECT_FALSE(link.tx.bTX());
    EXPECT_EQ(link.ptt, (std::vector<int>{1, 0}));
}

} // namespace
