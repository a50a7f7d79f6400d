#include "exchange/fields/adif_field_reader.h"

#include <algorithm>

namespace {

// Longer lengths are no field length any program writes.
constexpr int kMaxLengthDigits = 9;

char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

bool endsValue(QStringView text, qsizetype pos)
{
    if (pos >= text.size())
        return true;
    const QChar c = text[pos];
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'<';
}

int utf8Bytes(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Where the value ends when its length counts the bytes of the characters in
// the encoding; -1 when that count ends inside a character.
qsizetype endCountingBytes(QStringView text, qsizetype start, qsizetype bytes, AdifEncoding encoding)
{
    qsizetype pos = start;
    qsizetype counted = 0;
    while (counted < bytes && pos < text.size()) {
        if (encoding == AdifEncoding::Utf16) {
            counted += 2;
            ++pos;
            continue;
        }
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
qsizetype endCountingUtf8Characters(QStringView text, qsizetype start, qsizetype characters)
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

// What the declared count reads beyond the other one: only the blanks before
// the next tag, or the next tag itself.
bool onlyBlanksOrTag(QStringView extra)
{
    return extra.contains(u'<') || std::all_of(extra.begin(), extra.end(), [](QChar c) { return c.isSpace(); });
}

// Where the value of `declared` characters from `start` ends, the other count
// taken where the declared one ends badly and the other does not.
qsizetype valueEnd(QStringView text, qsizetype start, qsizetype declared, AdifEncoding encoding)
{
    qsizetype end = start + qMin(declared, text.size() - start);
    qsizetype others[2] = {-1, -1};
    switch (encoding) {
    case AdifEncoding::Windows1252:
        return end;
    case AdifEncoding::Utf8:
    case AdifEncoding::Utf16:
        others[0] = endCountingBytes(text, start, declared, encoding);
        break;
    case AdifEncoding::Unknown:
        others[0] = endCountingBytes(text, start, declared, AdifEncoding::Utf8);
        others[1] = endCountingUtf8Characters(text, start, declared);
        break;
    }
    // Our own writer follows each value with one blank: a declared count that
    // still leaves a blank after it took only the value's own trailing blanks;
    // and one that leaves that blank before a tag, a line end or the end of the
    // text is the writer's own, also when the value holds a tag.
    const bool blankFollows = end < text.size() && text[end] == u' ';
    const bool writersBlank = blankFollows
                              && (end + 1 == text.size() || text[end + 1] == u'<' || text[end + 1] == u'\r'
                                  || text[end + 1] == u'\n');
    for (qsizetype other : others) {
        if (other < 0 || other == end || !endsValue(text, other))
            continue;
        if (!endsValue(text, end))
            return other;
        if (other < end) {
            const QStringView extra = text.sliced(other, end - other);
            if (onlyBlanksOrTag(extra) && (extra.contains(u'<') ? !writersBlank : !blankFollows))
                return other;
        }
    }
    return end;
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

// A field length: digits, leading zeros allowed; -1 when it is none.
qsizetype readLength(QStringView length)
{
    while (length.size() > 1 && length[0] == u'0')
        length = length.sliced(1);
    if (!allDigits(length) || length.size() > kMaxLengthDigits)
        return -1;
    qsizetype n = 0;
    for (QChar c : length)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

bool nameCharacter(QChar c)
{
    const char16_t u = upperAscii(c.unicode());
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Where the name of a tag "<NAME:" or "<NAME>" whose "<" is at `lt` ends (its
// ":" or ">"); -1 when the "<" begins no tag and is text.
qsizetype tagNameEnd(QStringView text, qsizetype lt)
{
    qsizetype i = lt + 1;
    while (i < text.size() && nameCharacter(text[i]))
        ++i;
    if (i == lt + 1 || i >= text.size() || (text[i] != u':' && text[i] != u'>'))
        return -1;
    return i;
}

// A value may hold tags as text, but one whose length stops it inside a tag,
// or inside the value of a tag it holds, was given a wrong length: the tag
// belongs to the text after it.
bool endsInsideTag(QStringView text, qsizetype start, qsizetype end)
{
    if (end >= text.size())
        return false;
    const qsizetype last = text.sliced(start, end - start).lastIndexOf(u'<');
    if (last < 0)
        return false;
    const qsizetype lt = start + last;
    const qsizetype nameEnd = tagNameEnd(text, lt);
    if (nameEnd < 0)
        return false;
    if (nameEnd >= end)
        return true;
    const qsizetype gt = text.indexOf(u'>', nameEnd);
    if (gt < 0)
        return false;
    if (gt >= end)
        return true;
    if (text[nameEnd] == u'>')
        return false;
    QStringView length = text.sliced(nameEnd + 1, gt - nameEnd - 1);
    if (const qsizetype typeSep = length.indexOf(u':'); typeSep >= 0)
        length = length.left(typeSep);
    const qsizetype n = readLength(length);
    return n >= 0 && gt + 1 + n > end;
}

// Where a tag and its value lie in the text; positions only, so that a
// record's fields can be read without copying them.
struct Span
{
    enum Fault { None, Unclosed, BadName, BadType, BadLength };
    AdifField::Status status = AdifField::Missing;
    Fault fault = None;
    qsizetype nameEnd = -1;
    qsizetype typeAt = -1; // the data-type letter, -1 when none
    qsizetype start = -1;  // of the value
    qsizetype end = -1;
    qsizetype length = -1;
    bool marker = false;
};

Span spanAt(QStringView text, qsizetype pos, AdifEncoding encoding)
{
    Span s;
    if (pos < 0 || pos >= text.size() || text[pos] != u'<')
        return s;
    s.status = AdifField::Bad;
    const qsizetype gt = text.indexOf(u'>', pos + 1);
    if (gt < 0) {
        s.fault = Span::Unclosed;
        return s;
    }
    const QStringView tag = text.sliced(pos + 1, gt - pos - 1);
    const qsizetype sep = tag.indexOf(u':');
    s.nameEnd = pos + 1 + (sep < 0 ? tag.size() : sep);
    const QStringView name = sep < 0 ? tag : tag.left(sep);
    if (name.isEmpty() || name.contains(u'<') || name.contains(u' ')) {
        s.fault = Span::BadName;
        return s;
    }
    if (sep < 0) {
        s.status = AdifField::Ok;
        s.marker = true;
        s.end = gt + 1;
        return s;
    }
    QStringView length = tag.sliced(sep + 1);
    const qsizetype typeSep = length.indexOf(u':');
    if (typeSep >= 0) {
        const QStringView type = length.sliced(typeSep + 1);
        if (type.size() != 1 || !type[0].isLetter() || type[0].unicode() > 0x7F) {
            s.fault = Span::BadType;
            return s;
        }
        s.typeAt = gt - 1;
        length = length.left(typeSep);
    }
    s.length = readLength(length);
    if (s.length < 0) {
        s.fault = Span::BadLength;
        return s;
    }
    s.start = gt + 1;
    s.end = valueEnd(text, s.start, s.length, encoding);
    if (endsInsideTag(text, s.start, s.end)) {
        s.fault = Span::BadLength;
        return s;
    }
    s.status = AdifField::Ok;
    return s;
}

// Field names are ASCII: letter case folded by hand, as this runs for every tag of every record.
template<class Name>
bool sameName(QStringView a, const Name &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAscii(a[i].unicode()) != upperAscii(QChar(b[i]).unicode()))
            return false;
    return true;
}

// Reads the tags from `from` on, field after field: a value is passed over by
// its length, so a "<" inside it is text, and so is a "<" that begins no tag;
// after a tag that cannot be read the next "<" is tried. visit(name, span)
// returns false to stop at that tag; returns where it stopped, -1 at the end.
template<class Visit>
qsizetype walkTags(QStringView text, qsizetype from, AdifEncoding encoding, Visit visit)
{
    for (qsizetype p = text.indexOf(u'<', from); p >= 0;) {
        const qsizetype nameEnd = tagNameEnd(text, p);
        if (nameEnd < 0) {
            p = text.indexOf(u'<', p + 1);
            continue;
        }
        const Span s = spanAt(text, p, encoding);
        if (!visit(text.sliced(p + 1, nameEnd - p - 1), s))
            return p;
        p = text.indexOf(u'<', s.status == AdifField::Ok ? s.end : p + 1);
    }
    return -1;
}

} // namespace

AdifField readAdifFieldAt(QStringView text, qsizetype pos, AdifEncoding encoding)
{
    const Span s = spanAt(text, pos, encoding);
    AdifField f;
    f.begin = pos;
    f.status = s.status;
    if (s.status == AdifField::Missing)
        return f;
    if (s.fault == Span::Unclosed) {
        const qsizetype colon = text.indexOf(u':', pos + 1);
        f.name = text.mid(pos + 1, colon < 0 ? 20 : colon - pos - 1).toString();
        f.error = QString::fromUtf8("campo sin cerrar");
        return f;
    }
    f.name = text.sliced(pos + 1, s.nameEnd - pos - 1).toString();
    switch (s.fault) {
    case Span::None:
    case Span::Unclosed:
        break;
    case Span::BadName:
        f.error = QString::fromUtf8("etiqueta no válida");
        return f;
    case Span::BadType:
        f.error = QString::fromUtf8("tipo de dato no válido en ") + f.name;
        return f;
    case Span::BadLength:
        f.error = QString::fromUtf8("longitud no válida en ") + f.name;
        return f;
    }
    f.marker = s.marker;
    f.end = s.end;
    if (!s.marker) {
        if (s.typeAt >= 0)
            f.type = text[s.typeAt];
        f.length = s.length;
        f.value = text.sliced(s.start, s.end - s.start).toString();
    }
    return f;
}

AdifField nextAdifField(QStringView text, qsizetype from, AdifEncoding encoding)
{
    const qsizetype lt = text.indexOf(u'<', from);
    if (lt < 0)
        return AdifField{};
    return readAdifFieldAt(text, lt, encoding);
}

AdifField findAdifField(QStringView text, QLatin1StringView name, AdifEncoding encoding)
{
    const qsizetype at = walkTags(text, 0, encoding, [&name](QStringView tag, const Span &s) {
        return s.marker || !sameName(tag, name);
    });
    return at < 0 ? AdifField{} : readAdifFieldAt(text, at, encoding);
}

qsizetype findAdifMarker(QStringView text, qsizetype from, QLatin1StringView name, AdifEncoding encoding)
{
    return walkTags(text, from, encoding, [&name](QStringView tag, const Span &s) {
        return !(s.marker && sameName(tag, name));
    });
}

AdifRecord::AdifRecord(QStringView text, AdifEncoding encoding)
    : AdifRecord(text, 0, encoding, false)
{
}

AdifRecord AdifRecord::at(QStringView text, qsizetype from, AdifEncoding encoding)
{
    return AdifRecord(text, from, encoding, true);
}

AdifRecord::AdifRecord(QStringView text, qsizetype from, AdifEncoding encoding, bool toEor)
{
    m_end = walkTags(text, from, encoding, [this, toEor, text](QStringView tag, const Span &s) {
        if (s.marker)
            return !(toEor && sameName(tag, QLatin1StringView("EOR")));
        Value v;
        v.status = s.status;
        if (s.status == AdifField::Ok)
            v.value = text.sliced(s.start, s.end - s.start);
        m_tags.append({tag, v});
        return true;
    });
}

AdifRecord::Value AdifRecord::field(QLatin1StringView name) const
{
    for (const Tag &t : m_tags)
        if (sameName(t.name, name))
            return t.value;
    return {};
}

QString asciiUpper(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}
