#include "core/geo/prefix_table.h"

#include "core/geo/decimal_text.h"
#include "core/geo/geography.h"

namespace {

QString trimControls(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// A prefix of up to five characters as a case-folded key: plain ASCII packs
// into a number (no allocation on the lookup path), anything else stays text.
struct PrefixKey {
    bool packed = true;
    quint64 number = 0;
    QString text;
};

bool packAscii(QStringView s, quint64 &out)
{
    quint64 key = quint64(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        if (c >= 0x80)
            return false;
        if (c >= 'A' && c <= 'Z')
            c += 32;
        key |= quint64(c) << (3 + 7 * i);
    }
    out = key;
    return true;
}

PrefixKey prefixKey(QStringView s)
{
    PrefixKey k;
    if (packAscii(s, k.number))
        return k;
    k.text = s.toString().toCaseFolded();
    if (packAscii(k.text, k.number)) {
        k.text.clear();
        return k;
    }
    k.packed = false;
    return k;
}

constexpr int kLongestPrefix = 5;

// Division names lose their blanks when their file is read, so entity names
// are compared without theirs too.
QString nameKey(const QString &name)
{
    return withoutBlanks(name).toCaseFolded();
}

} // namespace

QString invertSign(const QString &text)
{
    if (text.contains(u'-')) {
        QString t = text;
        return t.remove(u'-');
    }
    return u'-' + text;
}

PrefixTable::PrefixTable() : table_(9) {}

PrefixTable PrefixTable::fromLines(const QStringList &lines)
{
    PrefixTable t;
    for (const QString &line : lines) {
        QStringList f = splitClosedFields(line, u"::::::::;");
        for (int c = 1; c <= 7; ++c)
            f[c] = withoutBlanks(f[c]);
        f[8] = withoutBlanks(f[8]).remove(u'\t');
        t.table_.appendRow(std::move(f));
    }
    if (lines.isEmpty())
        t.table_.appendRow({});
    t.buildIndex();
    return t;
}

void PrefixTable::buildIndex()
{
    for (int row = 0; row < table_.RowCount(); ++row) {
        const QString &prefix = table_.Cells(8, row);
        if (prefix.size() <= kLongestPrefix) {
            const PrefixKey k = prefixKey(prefix);
            if (k.packed)
                insertFirstRow(asciiPrefixes_, k.number, row);
            else
                insertFirstRow(otherPrefixes_, k.text, row);
        }
        insertFirstRow(names_, nameKey(table_.Cells(0, row)), row);
        converted_.append(convertRow(row));
    }
}

int PrefixTable::findPrefixRow(const QString &callsign) const
{
    const QStringView call(callsign);
    const qsizetype longest = std::min<qsizetype>(kLongestPrefix, call.size());
    // An empty callsign has one candidate: the empty text.
    const qsizetype shortest = longest == 0 ? 0 : 1;
    for (qsizetype n = longest; n >= shortest; --n) {
        const PrefixKey k = prefixKey(call.left(n));
        if (k.packed) {
            if (const auto it = asciiPrefixes_.constFind(k.number); it != asciiPrefixes_.cend())
                return *it;
        } else if (const auto it = otherPrefixes_.constFind(k.text); it != otherPrefixes_.cend()) {
            return *it;
        }
    }
    return -1;
}

int PrefixTable::findNameRow(const QString &name) const
{
    return names_.value(nameKey(name), -1);
}

datosindi PrefixTable::rowCells(int row) const
{
    datosindi d;
    const auto cell = [&](int col) { return table_.Cells(col, row); };
    d.prefijo = cell(8);
    d.nombre = cell(0);
    d.itu = cell(2);
    d.cq = cell(1);
    d.conti = cell(3);
    d.lati = cell(4);
    d.longi = cell(5);
    d.huso = cell(6);
    d.dxcc = cell(7);
    return d;
}

datosindi PrefixTable::DatosPrefijoRaw(const QString &callsign) const
{
    const int row = findPrefixRow(callsign);
    return row < 0 ? datosindi() : rowCells(row);
}

DatosPrefijoResult PrefixTable::DatosPrefijo(const QString &callsign) const
{
    const int row = findPrefixRow(callsign);
    return row < 0 ? DatosPrefijoResult() : converted_[row];
}

DatosPrefijoResult PrefixTable::convertRow(int row) const
{
    DatosPrefijoResult r;
    datosindi d = rowCells(row);
    d.lati = trimControls(d.lati);
    d.longi = invertSign(trimControls(d.longi));
    d.huso = invertSign(d.huso);
    const auto lat = parseDecimal(d.lati);
    if (!lat) {
        r.error = QStringLiteral("Latitud inválida en Form2.StringGrid1 fila %1: '%2'").arg(QString::number(row), d.lati);
        return r;
    }
    const auto lon = parseDecimal(d.longi);
    if (!lon) {
        r.error = QStringLiteral("Longitud inválida en Form2.StringGrid1 fila %1: '%2'").arg(QString::number(row), d.longi);
        return r;
    }
    d.locator = latlong_to_maidenhead(*lat, *lon);
    r.datos = std::move(d);
    return r;
}
