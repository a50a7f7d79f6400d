#include "radio/modem/text_codec.h"

#include <utility>

namespace kjz::modem {

namespace {

const char *encodingName(int charset)
{
    switch (charset) {
    case 0: return "windows-1252";
    case kSystemCharset: return "UTF-8";
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return nullptr;
    }
}

} // namespace

bool TextCodec::supported(int charset)
{
    const char *name = encodingName(charset);
    return name && QStringDecoder(name).isValid();
}

TextCodec::TextCodec(int charset)
    : encoder_(encodingName(charset) ? encodingName(charset) : "windows-1252"),
      decoder_(encodingName(charset) ? encodingName(charset) : "windows-1252")
{
}

QByteArray TextCodec::encode(const QString &text)
{
    return encoder_.encode(text);
}

QString TextCodec::decode(quint8 byte)
{
    const char c = char(byte);
    return decoder_.decode(QByteArrayView(&c, 1));
}

namespace {

// Bytes that follow a UTF-8 lead byte, or 0 when it leads no valid sequence.
int utf8Length(quint8 lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

// Whether the byte may come next: the second byte's range shuts out overlong
// forms, surrogates and code points beyond U+10FFFF.
bool fits(const QByteArray &pending, quint8 byte)
{
    if (pending.size() == 1) {
        switch (quint8(pending[0])) {
        case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
        case 0xED: return byte >= 0x80 && byte <= 0x9F;
        case 0xF0: return byte >= 0x90 && byte <= 0xBF;
        case 0xF4: return byte >= 0x80 && byte <= 0x8F;
        default: break;
        }
    }
    return byte >= 0x80 && byte <= 0xBF;
}

} // namespace

QString ReceiveDecoder::flush()
{
    QString out;
    for (char c : std::exchange(pending_, {})) out += codec_.decode(quint8(c));
    needed_ = 0;
    return out;
}

QString ReceiveDecoder::decode(quint8 byte)
{
    QString out;
    if (needed_ > 0) {
        if (fits(pending_, byte)) {
            pending_.append(char(byte));
            if (--needed_ > 0) return {};
            const QByteArray done = std::exchange(pending_, {});
            return QString::fromUtf8(done);
        }
        out = flush();
    }
    if (const int more = utf8Length(byte)) {
        pending_.append(char(byte));
        needed_ = more;
        return out;
    }
    return out + codec_.decode(byte);
}

} // namespace kjz::modem
