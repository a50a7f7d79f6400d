#pragma once
#include "exchange/export/export_range.h"

#include <QList>
#include <QString>

class GridModel;

// A value as the CSV holds it: without '"' and ';'; one that begins with "=",
// "+", "-" or "@" and is not a number gets a leading apostrophe, so that a
// spreadsheet opening the file runs no formula.
QString valorCsv(QStringView valor);

// The header (row 0) and one line per row of the given columns, in that order,
// each value followed by ";", lines separated by "\n".
QString generaCsv(const GridModel &log, RangoExportacion rango, const QList<int> &columnas);
