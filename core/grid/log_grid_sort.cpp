#include "app/main_window.h"

#include "core/grid/grid_sort.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QComboBox>

namespace {
// The items of "Ordenar Log por..." in order: the column, and whether it is
// one of the QSL columns that always sort ascending.
struct SortItem
{
    int column;
    bool quick;
};
constexpr SortItem kSortItems[] = {{0, false},  {3, false},  {1, false}, {4, false}, {5, false},
                                   {8, false},  {9, false},  {10, false}, {11, false}, {12, false},
                                   {18, true},  {15, true},  {28, false}};
} // namespace

void TForm1::Sortgrid(TStringGrid *grid, int SortCol, bool by)
{
    sortGrid(*grid->Model(), SortCol, by);
}

void TForm1::QuickSort(TStringGrid *grid, int Column, int L, int R)
{
    sortGridRows(*grid->Model(), Column, L, R, true);
}

void TForm1::ordenaLog()
{
    const int item = ComboBox4->currentIndex();
    if (item < 0 || item >= int(std::size(kSortItems)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SortItem &s = kSortItems[item];
    if (s.quick) {
        QuickSort(StringGrid1, s.column, 1, StringGrid1->RowCount() - 2);
        ComboBox5->setEnabled(false);
    } else {
        Sortgrid(StringGrid1, s.column, ComboBox5->currentText() == "Asc.");
        ComboBox5->setEnabled(true);
    }
    QApplication::restoreOverrideCursor();
    StringGrid1->setFocus();
}
