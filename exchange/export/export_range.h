#pragma once
#include <QString>

// Grid rows to export, both ends included; none when desde > hasta.
struct RangoExportacion
{
    int desde = 1;
    int hasta = 0;
};

// The range typed as "a-b" (blanks already removed) over a grid of rowCount
// rows: an a of 0 starts at 1; an unreadable or reversed range gives every
// QSO row; an end beyond the last QSO row stops at it.
RangoExportacion rangoExportacion(const QString &texto, int rowCount);

// Every blank removed, as the range box is rewritten.
QString rangoSinBlancos(const QString &texto);
