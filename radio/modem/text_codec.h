// Conversion between the text boxes' characters and the bytes a mode sends, by
// the Windows character-set numbers the modem's wCharset uses (0 ANSI, 128
// Shift-JIS, 129 Hangeul, 134 GB2312, 136 Big5, 161 Greek, 162 Turkish, 177
// Hebrew, 178 Arabic, 186 Baltic, 204 Cyrillic, 222 Thai, 238 Central European;
// 1, the default set, is this system's: UTF-8).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kjz::modem {

// The default character set: this system's text is UTF-8, as other programs
// on the air send it by default.
constexpr int kSystemCharset = 1;

class TextCodec
{
public:
    static bool supported(int charset);
    explicit TextCodec(int charset);

    QByteArray encode(const QString &text);
    // Feeds one received byte; returns the character it completes, or an empty
    // string inside a multi-byte character.
    QString decode(quint8 byte);

private:
    QStringEncoder encoder_;
    QStringDecoder decoder_;
};

// Received bytes to text: a valid UTF-8 sequence of a character beyond ASCII is
// read as UTF-8 (what other programs send by default); every other byte by
// the character set, by ANSI under the system's own set (UTF-8 has no reading
// of its own for them).
class ReceiveDecoder
{
public:
    explicit ReceiveDecoder(int charset) : codec_(charset == kSystemCharset ? 0 : charset) {}
    // The characters this byte completes: none while a UTF-8 sequence is still
    // open, several when it breaks off and its bytes go to the character set.
    QString decode(quint8 byte);
    // Bytes of an unfinished sequence, given up on (the sender has stopped),
    // read by the character set.
    QString flush();
    bool pending() const { return !pending_.isEmpty(); }

private:
    TextCodec codec_;
    QByteArray pending_; // an unfinished UTF-8 sequence
    int needed_ = 0;     // its bytes still to come
};

} // namespace kjz::modem
