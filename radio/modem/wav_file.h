// The modem's audio as a WAV file: 8000 samples per second, mono, 16-bit PCM.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kjz::modem {

// Samples in -1..1, or nothing (and why in *error) for a file that is not
// 16-bit PCM at the modem's rate; of several channels the first is taken.
std::optional<std::vector<float>> readWav(const QString &path, QString *error = nullptr);
// Samples are clipped to -1..1. False when the file cannot be written.
bool writeWav(const QString &path, const std::vector<float> &samples);

} // namespace kjz::modem
