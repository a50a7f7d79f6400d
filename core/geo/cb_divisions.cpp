#include "core/geo/cb_divisions.h"

#include "core/geo/decimal_text.h"
#include "core/geo/geography.h"

DivisionTable::DivisionTable() : table_(4) {}

DivisionTable DivisionTable::fromLines(const QStringList &lines)
{
    DivisionTable t;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u',');
        QStringList cells(4);
        for (int c = 0; c < 3 && c < parts.size(); ++c)
            cells[c] = withoutBlanks(parts[c]);
        if (parts.size() > 3) {
            // Exactly the six characters after the third comma, whatever they are.
            const qsizetype third = line.indexOf(u',', line.indexOf(u',', line.indexOf(u',') + 1) + 1);
            cells[3] = withoutBlanks(line.mid(third + 1, 6));
        }
        t.table_.appendRow(std::move(cells));
    }
    if (lines.isEmpty())
        t.table_.appendRow({});
    for (int row = 0; row < t.table_.RowCount(); ++row) {
        const QString &number = t.table_.Cells(0, row);
        t.last_.insert(number, row);
        insertFirstRow(t.first_, number.toCaseFolded(), row);
    }
    return t;
}

int DivisionTable::lastRowOf(const QString &number) const
{
    return last_.value(number, -1);
}

int DivisionTable::firstRowOf(const QString &number) const
{
    return first_.value(number.toCaseFolded(), -1);
}

int NumeroDivision(const QString &callsign)
{
    int n = 0;
    for (qsizetype i = 0; i < 3 && i < callsign.size(); ++i) {
        const QChar c = callsign.at(i);
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

datosindi DatosDivisionCB(const QString &callsign, const DivisionTable &divisions,
                          const PrefixTable &prefixes)
{
    const QString n = QString::number(NumeroDivision(callsign));
    datosindi d;
    d.prefijo = n;
    d.dxcc = n;
    d.nombre = QStringLiteral("N/A");
    d.conti = QStringLiteral("N/A");
    d.itu = QStringLiteral("N/A");
    d.cq = QStringLiteral("N/A");
    if (const int row = divisions.lastRowOf(n); row >= 0) {
        d.nombre = divisions.table().Cells(1, row);
        d.conti = divisions.table().Cells(2, row);
        d.locator = divisions.table().Cells(3, row);
    }
    // A locator that cannot be read places the division at 0, 0.
    const GeoPoint pos = maidenhead_to_latlong(d.locator).value_or(GeoPoint{});
    d.lati = formatGeneral(pos.lat);
    d.longi = formatGeneral(pos.lon);
    if (const int row = prefixes.findNameRow(d.nombre); row >= 0) {
        d.itu = prefixes.table().Cells(2, row);
        d.cq = prefixes.table().Cells(1, row);
        d.huso = invertSign(prefixes.table().Cells(6, row));
    }
    return d;
}
