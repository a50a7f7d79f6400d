#include "exchange/fields/adif_field_reader.h"

namespace {

// Longer lengths are no field length any program writes.
constexpr int kMaxLengthDigits = 9;

bool endsValue(const QString &text, qsizetype pos)
{
    if (pos >= text.size())
        return true;
    const QChar c = text[pos];
    return c == u' ' || c == u'\r' || c == u'\n' || c == u'<';
}

int utf8Bytes(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Where the value ends when its length counts the UTF-8 bytes of the
// characters; -1 when that count ends inside a character.
qsizetype endCountingBytes(const QString &text, qsizetype start, qsizetype bytes)
{
    qsizetype pos = start;
    qsizetype counted = 0;
    while (counted < bytes && pos < text.size()) {
        char32_t cp = text[pos].unicode();
        qsizetype width = 1;
        if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[pos], text[pos + 1]);
            width = 2;
        }
        counted += utf8Bytes(cp);
        pos += width;
    }
    return counted == bytes ? pos : -1;
}

// Where the value ends when the text holds UTF-8 bytes read one per character
// and the length counts the characters they encode; -1 when they are no UTF-8.
qsizetype endCountingUtf8Characters(const QString &text, qsizetype start, qsizetype characters)
{
    qsizetype pos = start;
    for (qsizetype n = 0; n < characters && pos < text.size(); ++n) {
        const char16_t lead = text[pos].unicode();
        const int follow = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                                           : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || lead > 0xFF)
            return -1;
        for (int k = 1; k <= follow; ++k) {
            if (pos + k >= text.size() || (text[pos + k].unicode() & 0xC0) != 0x80 || text[pos + k].unicode() > 0xFF)
                return -1;
        }
        pos += 1 + follow;
    }
    return pos;
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

AdifField bad(AdifField f, const QString &why)
{
    f.status = AdifField::Bad;
    f.error = why;
    return f;
}

} // namespace

AdifField readAdifFieldAt(const QString &text, qsizetype pos)
{
    AdifField f;
    f.begin = pos;
    if (pos < 0 || pos >= text.size() || text[pos] != u'<')
        return f;
    const qsizetype gt = text.indexOf(u'>', pos + 1);
    const qsizetype colon = text.indexOf(u':', pos + 1);
    if (gt < 0) {
        f.name = text.mid(pos + 1, colon < 0 ? 20 : colon - pos - 1);
        return bad(f, QString::fromUtf8("campo sin cerrar"));
    }
    const QStringView tag = QStringView(text).mid(pos + 1, gt - pos - 1);
    const qsizetype sep = tag.indexOf(u':');
    f.name = (sep < 0 ? tag : tag.left(sep)).toString();
    if (f.name.isEmpty() || f.name.contains(u'<') || f.name.contains(u' '))
        return bad(f, QString::fromUtf8("etiqueta no válida"));
    if (sep < 0) {
        f.status = AdifField::Ok;
        f.marker = true;
        f.end = gt + 1;
        return f;
    }
    QStringView length = tag.mid(sep + 1);
    const qsizetype typeSep = length.indexOf(u':');
    if (typeSep >= 0) {
        const QStringView type = length.mid(typeSep + 1);
        if (type.size() != 1 || !type[0].isLetter() || type[0].unicode() > 0x7F)
            return bad(f, QString::fromUtf8("tipo de dato no válido en ") + f.name);
        f.type = type.toString();
        length = length.left(typeSep);
    }
    while (length.size() > 1 && length[0] == u'0')
        length = length.mid(1);
    if (!allDigits(length) || length.size() > kMaxLengthDigits)
        return bad(f, QString::fromUtf8("longitud no válida en ") + f.name);
    const qsizetype n = length.toLongLong();
    const qsizetype start = gt + 1;
    qsizetype end = qMin(start + n, text.size());
    for (qsizetype other : {endCountingBytes(text, start, n), endCountingUtf8Characters(text, start, n)}) {
        if (other < 0 || other == end || !endsValue(text, other))
            continue;
        // The other count wins where the declared one ends mid-text, or only
        // swallows the blank that separates this field from the next.
        if (!endsValue(text, end) || (other < end && QStringView(text).mid(other, end - other).trimmed().isEmpty())) {
            end = other;
            break;
        }
    }
    f.status = AdifField::Ok;
    f.length = n;
    f.value = text.mid(start, end - start);
    f.end = end;
    return f;
}

AdifField nextAdifField(const QString &text, qsizetype from)
{
    const qsizetype lt = text.indexOf(u'<', from);
    if (lt < 0)
        return AdifField{};
    return readAdifFieldAt(text, lt);
}

AdifField findAdifField(const QString &text, const QString &name)
{
    const qsizetype at = text.indexOf(u'<' + name + u':');
    if (at < 0)
        return AdifField{};
    return readAdifFieldAt(text, at);
}

QString asciiUpper(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}
