// Recordings of another program (fldigi) sending on the air, read by the receiver
// as an operator would hear them: the modes must match the stations on the air.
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

QString receive(const std::vector<float> &audio, int mode, double speed)
{
    LoopbackChannel air;
    TMMVARI rx;
    rx.setAudioBackend(air.endpoint());
    rx.set_wMode(mode);
    rx.set_dblSpeed(speed);
    rx.set_wRxCarrier(1500);
    rx.set_bActive(true);
    QString text;
    QObject::connect(&rx, &TMMVARI::OnRxChar, [&](int, const QString &s, int) { text += s; });
    air.play(audio);
    while (air.playing()) air.run(0.1);
    air.run(1);
    return text;
}

TEST_P(FldigiRecording, TextArrives)
{
    const Recording &r = GetParam();
    QString error;
    const auto audio = kjz::modem::readWav(QString(KJZ_TEST_FIXTURES "/radio/modem/") + r.file, &error);
    ASSERT_TRUE(audio) << error.toStdString();
    const QString text = receive(*audio, r.mode, r.speed);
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
        const auto audio = kjz::modem::readWav(QString(KJZ_TEST_FIXTURES "/radio/modem/") + r.file);
        ASSERT_TRUE(audio) << r.file;
        EXPECT_FALSE(receive(*audio, r.mode, r.speed).contains(r.text)) << r.file;
    }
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
