#include "core/grid/row_identity.h"

#include "platform/grid_model.h"

RowIdentity rowIdentity(const GridModel &grid, int row)
{
    return {grid.Cells(0, row), grid.Cells(1, row), grid.Cells(13, row)};
}

int findRow(const GridModel &grid, const RowIdentity &id, int row)
{
    const auto holds = [&](int r) {
        return grid.CellView(0, r) == id.serial && grid.CellView(1, r) == id.call && grid.CellView(13, r) == id.unixTime;
    };
    const int last = grid.RowCount() - 2;
    if (row >= 1 && row <= last && holds(row))
        return row;
    for (int r = 1; r <= last; ++r) {
        if (holds(r))
            return r;
    }
    return -1;
}
