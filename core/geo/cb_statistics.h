#pragma once
#include "core/geo/cb_divisions.h"
#include "core/grid/log_reader.h"

#include <QList>
#include <QString>

struct CbDivisionEstado {
    QString numero;
    QString nombre;
    QString estado; // empty, "Trabajada" or "Confirmada"
};

struct CbEstadisticas {
    QList<CbDivisionEstado> filas; // one per division-table row
    int trabajadas = 0;
    int confirmadas = 0;
};

// Division statuses from the leading digits of the callsigns (column 1) of
// log rows 1 up to and including the end-marker row, QSOs of every band.
CbEstadisticas cbEstadisticas(const DivisionTable &divisions, const LogCell &cell, int rowCount);

// The totals message shown after the count.
QString cbEstadisticasMensaje(const CbEstadisticas &stats);
