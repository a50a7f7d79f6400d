// fldigi's recorded overs, as the modem tests put them on the air.
#pragma once

#include "radio/modem/wav_file.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

// One of the recordings in the fixtures' modem folder; empty (and the test
// failed) when it cannot be read.
inline std::vector<float> fldigiOver(const char *file)
{
    QString error;
    const auto audio = kjz::modem::readWav(QString(KJZ_TEST_FIXTURES "/radio/modem/") + file, &error);
    EXPECT_TRUE(audio) << file << ": " << error.toStdString();
    return audio ? *audio : std::vector<float>();
}

// Its power, against which a test sets the noise.
inline double meanPower(const std::vector<float> &audio)
{
    double power = 0;
    for (float v : audio) power += double(v) * v;
    return audio.empty() ? 0 : power / double(audio.size());
}
