#pragma once
#include "core/geo/prefix_table.h"
#include "core/geo/text_table.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The CB-27 division table of divisiones.csv, columns: 0 number, 1 country
// (spelled as the prefix table's entity names, blanks removed), 2 continent,
// 3 locator.
class DivisionTable {
public:
    DivisionTable();
    // One row per line, in file order (one empty row for no lines).
    static DivisionTable fromLines(const QStringList &lines);

    const TextTable &table() const { return table_; }

    // Last row whose number is exactly this text; -1 for none.
    int lastRowOf(const QString &number) const;
    // First row whose number equals this text, letter case ignored; -1 for none.
    int firstRowOf(const QString &number) const;

private:
    TextTable table_;
    QHash<QString, int> last_;
    QHash<QString, int> first_;
};

// The value of the decimal digits a CB callsign begins with, looking at no more
// than its first three characters; 0 when it does not begin with a digit.
int NumeroDivision(const QString &callsign);

// What the division of a CB callsign tells, with the zones and UTC offset of
// the entity of the same name in the prefix table ("N/A" or empty when unknown).
datosindi DatosDivisionCB(const QString &callsign, const DivisionTable &divisions,
                          const PrefixTable &prefixes);
