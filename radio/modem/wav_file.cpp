#include "radio/modem/wav_file.h"

#include "radio/modem/modem_dsp.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace kjz::modem {

namespace {

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

std::optional<std::vector<float>> fail(QString *error, const QString &why)
{
    if (error) *error = why;
    return std::nullopt;
}

void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

} // namespace

std::optional<std::vector<float>> readWav(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(error, file.errorString());
    const QByteArray b = file.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return fail(error, "not a WAV file");
    int channels = 0;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const qsizetype size = u32(b, pos + 4);
        const qsizetype body = pos + 8;
        if (body + size > b.size() && id != "data") return fail(error, "truncated WAV file");
        if (id == "fmt ") {
            if (size < 16) return fail(error, "bad WAV format chunk");
            channels = u16(b, body + 2);
            if (u16(b, body) != 1 || u16(b, body + 14) != 16 || channels < 1)
                return fail(error, "not 16-bit PCM");
            if (u32(b, body + 4) != quint32(kSampleRate)) return fail(error, "not 8000 samples per second");
        } else if (id == "data") {
            if (!channels) return fail(error, "WAV data before its format");
            // A stream recorder may leave the size unset: take what is there.
            const qsizetype bytes = std::min<qsizetype>(size, b.size() - body);
            const qsizetype frames = bytes / (2 * channels);
            std::vector<float> out(static_cast<size_t>(frames));
            for (qsizetype i = 0; i < frames; ++i)
                out[size_t(i)] = qint16(u16(b, body + i * 2 * channels)) / 32768.0f;
            return out;
        }
        pos = body + size + (size & 1);
    }
    return fail(error, "no audio in the WAV file");
}

bool writeWav(const QString &path, const std::vector<float> &samples)
{
    const quint32 bytes = quint32(samples.size() * 2);
    QByteArray b;
    b.append("RIFF");
    put32(b, 36 + bytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, bytes);
    for (float s : samples) put16(b, quint16(qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(b) == b.size() && file.commit();
}

} // namespace kjz::modem
