/*
 * Collects the logged calls that begin with a partly typed call, scanning the grid from row 1. It
 * marks a dupe when one of the counted rows also has the same band and mode.
 */
#include "core/qso/partial_calls.h"

#include "core/grid/log_book.h"
#include "platform/grid_model.h"

CoincidenciasParciales coincidenciasParciales(const GridModel &grid, const QString &indi, const QString &banda,
                                              const QString &modo, LogBook *libro)
{
    CoincidenciasParciales c;
    QString buscado = indi;
    buscado.remove(u' ');
    if (buscado.size() < 2)
        return c;
    // Without a log book the count is RowCount(), so the scan runs to the end. With a book that
    // reports zero matches, the loop never starts.
    int pending = libro ? libro->callsStartingWith(buscado) : grid.RowCount();
    for (int r = 1; r < grid.RowCount() && pending > 0; ++r) {
        const QStringView call = grid.CellView(1, r);
        if (!call.startsWith(buscado))
            continue;
        c.indicativos << call.toString();
        --pending;
        if (grid.CellView(4, r) == banda && grid.CellView(5, r) == modo)
            c.dupe = true;
    }
    return c;
}
