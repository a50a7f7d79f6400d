#pragma once
#include "core/geo/prefix_table.h"

class DivisionTable;

#include <QString>
#include <optional>


// What the current-contact panel and the log rows take for a call: the CB
// division on "11M", the prefix table on every other band. Nothing when the
// matched prefix row holds a bad position.
std::optional<datosindi> datosContacto(const QString &indicativo, const QString &banda, const DivisionTable &divisiones,
                                       const PrefixTable &prefijos);

// The locator the distance is computed to: the row's own one when it has 4 or
// 6 characters, else the entity's (both trimmed).
QString locatorDeContacto(const QString &locatorFila, const datosindi &d);
