#include "core/geo/dxcc_matrix.h"

#include <QSet>

QStringList dxccEntityList(const PrefixTable &prefixes)
{
    QStringList items;
    QSet<QString> seen;
    const TextTable &t = prefixes.table();
    for (int row = 0; row < t.RowCount(); ++row) {
        const QString item = t.Cells(7, row) + QStringLiteral(" - ") + t.Cells(0, row);
        const QString key = item.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        items.append(item);
    }
    return items;
}

QString dxccCodeOfItem(const QString &item)
{
    const qsizetype blank = item.indexOf(u' ');
    return blank < 0 ? item : item.left(blank);
}

int dxccBandColumn(const QString &band)
{
    static const QStringList bands{"160M", "80M", "60M", "40M", "30M", "20M", "17M", "15M",
                                   "12M",  "10M", "6M",  "4M",  "2M",  "70CM", "23CM", "13CM"};
    return int(bands.indexOf(band));
}

int dxccModeRow(const QString &mode)
{
    static const QStringList modes{"AM", "FM", "SSB", "CW"};
    const qsizetype row = modes.indexOf(mode);
    return row < 0 ? 4 : int(row);
}

DxccMatriz dxccMatrix(const QString &code, const LogCell &cell, int rowCount)
{
    DxccMatriz m;
    m.fill(DxccEstado::NoTrabajado);
    for (int row = 0; row < rowCount; ++row) {
        if (cell(8, row) != code)
            continue;
        const int band = dxccBandColumn(cell(4, row));
        if (band < 0)
            continue;
        DxccEstado &mark = m[band * kDxccModos + dxccModeRow(cell(5, row))];
        if (mark == DxccEstado::NoTrabajado)
            mark = DxccEstado::Trabajado;
        if (mark == DxccEstado::Trabajado && qsoConfirmado(cell, row))
            mark = DxccEstado::Confirmado;
    }
    return m;
}
