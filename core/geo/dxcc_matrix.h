#pragma once
#include "core/grid/log_reader.h"
#include "core/geo/prefix_table.h"

#include <QString>
#include <QStringList>
#include <array>

enum class DxccEstado { NoTrabajado, Trabajado, Confirmado };

constexpr int kDxccBandas = 16;
constexpr int kDxccModos = 5;
// Cell of band column b and mode row m is 5 * b + m (Shape1 is index 0).
using DxccMatriz = std::array<DxccEstado, kDxccBandas * kDxccModos>;

// The entity list: "code - name" from columns 7 and 0 of every prefix row,
// without repeats (letter case ignored), in order of first appearance.
QStringList dxccEntityList(const PrefixTable &prefixes);

// The entity code of a list item: its text up to the first blank.
QString dxccCodeOfItem(const QString &item);

// Column of a band text ("160M" -> 0 ... "13CM" -> 15); -1 for other bands.
int dxccBandColumn(const QString &band);
// Row of a mode text: AM, FM, SSB, CW, and 4 ("MGM") for any other mode.
int dxccModeRow(const QString &mode);

// Worked and confirmed marks for one entity over every row of the log grid.
DxccMatriz dxccMatrix(const QString &code, const LogCell &cell, int rowCount);
