#pragma once
#include <QStringView>
#include <optional>

class GridModel;

// The cells are short codes ("EA", "EU", "14"), so most fold into a number and
// are counted without allocating: up to 8 ASCII characters, A-Z as a-z.
// Longer or non-ASCII texts have no such key and are compared case-folded.
std::optional<quint64> shortCellKey(QStringView v);

// Distinct DXCC entities, continents, CQ and ITU zones (columns 8 to 11,
// without regard to case, the empty text counting as a value) over the QSO rows.
struct TEstadisticasLog
{
    int dxcc = 0;
    int continentes = 0;
    int zonascq = 0;
    int zonasitu = 0;
    int qsos = 0;
};
TEstadisticasLog EstadisticasLog(const GridModel &grid);

// QSL figures: cells equal to "Y" in columns 14, 15, 17 and 18 of rows 1 to the last.
struct TConfirmados
{
    int tarjetaEnviada = 0;
    int tarjetaRecibida = 0;
    int eqslEnviada = 0;
    int eqslRecibida = 0;
};
TConfirmados cuentaConfirmados(const GridModel &grid);
