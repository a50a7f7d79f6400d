#include "core/geo/cb_statistics.h"

CbEstadisticas cbEstadisticas(const DivisionTable &divisions, const LogCell &cell, int rowCount)
{
    CbEstadisticas s;
    const TextTable &t = divisions.table();
    for (int row = 0; row < t.RowCount(); ++row)
        s.filas.append({t.Cells(0, row), t.Cells(1, row), QString()});

    for (int row = 1; row < rowCount; ++row) {
        const int n = NumeroDivision(cell(1, row));
        if (n == 0)
            continue;
        const int at = divisions.firstRowOf(QString::number(n));
        if (at < 0)
            continue;
        QString &estado = s.filas[at].estado;
        if (estado == u"Confirmada")
            continue;
        if (estado.isEmpty()) {
            estado = QStringLiteral("Trabajada");
            ++s.trabajadas;
        }
        if (qsoConfirmado(cell, row)) {
            estado = QStringLiteral("Confirmada");
            ++s.confirmadas;
        }
    }
    return s;
}

QString cbEstadisticasMensaje(const CbEstadisticas &stats)
{
    return QStringLiteral("Estadísticas del log:\rEntidades Trabajadas:  ") + QString::number(stats.trabajadas)
           + u'\r' + QStringLiteral("Entidades Confirmadas: ") + QString::number(stats.confirmadas);
}
