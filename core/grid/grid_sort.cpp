#include "core/grid/grid_sort.h"

#include "platform/grid_model.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <vector>

void sortGridRows(GridModel &grid, int column, int first, int last, bool ascending, bool dateKey)
{
    first = qMax(first, 0);
    last = qMin(last, grid.RowCount() - 1);
    if (last - first < 1)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(last - first + 1));
    for (int r = first; r <= last; ++r) {
        QString key;
        if (dateKey)
            key = grid.CellView(3, r).toString().remove(u'/') + grid.CellView(2, r).toString().remove(u':');
        else
            key = grid.CellView(column, r).toString();
        keys.push_back(collator.sortKey(key.toCaseFolded()));
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        return ascending ? keys[size_t(a)].compare(keys[size_t(b)]) < 0
                         : keys[size_t(b)].compare(keys[size_t(a)]) < 0;
    });
    for (int &i : order)
        i += first;
    grid.ReorderRows(first, order);
}

void sortGrid(GridModel &grid, int column, bool ascending)
{
    sortGridRows(grid, column, grid.FixedRows(), grid.RowCount() - 2, ascending, column == 3);
}
