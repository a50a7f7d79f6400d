#include "core/qso/partial_calls.h"

#include "platform/grid_model.h"

CoincidenciasParciales coincidenciasParciales(const GridModel &grid, const QString &indi, const QString &banda,
                                              const QString &modo)
{
    CoincidenciasParciales c;
    QString buscado = indi;
    buscado.remove(u' ');
    if (buscado.size() < 2)
        return c;
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QStringView call = grid.CellView(1, r);
        if (!call.startsWith(buscado))
            continue;
        c.indicativos << call.toString();
        if (grid.CellView(4, r) == banda && grid.CellView(5, r) == modo)
            c.dupe = true;
    }
    return c;
}
