#include "app/main_window.h"

#include "core/grid/log_grid_columns.h"
#include "core/grid/visible_columns_window.h"
#include "platform/string_grid.h"

#include <QFontMetrics>
#include <array>

namespace {
// The width of a column whose widest text is this many pixels.
int anchoColumna(int texto)
{
    const int gridLineWidth = 1;
    return texto + gridLineWidth + 15;
}
} // namespace

void ajustaColumnasAFila(TStringGrid *grid, int row)
{
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < grid->ColCount(); ++c) {
        const int ancho = grid->ColWidths(c);
        if (ancho <= 0)
            continue;
        const int necesario = anchoColumna(fm.horizontalAdvance(grid->Cells(c, row)));
        if (necesario > ancho)
            grid->SetColWidths(c, necesario);
    }
}

void TForm1::AutoSizeCol(TStringGrid *grid, int column)
{
    // Widths of the first 256 characters are looked up, so a column of
    // 100 000 cells costs one pass over its text; only the widest cell found
    // that way is measured exactly.
    const QFontMetrics fm(grid->font());
    std::array<int, 256> advance;
    for (int ch = 0; ch < 256; ++ch)
        advance[size_t(ch)] = fm.horizontalAdvance(QChar(ch));
    const GridModel &model = *grid->Model();
    int widest = 0;
    int widestRow = -1;
    for (int r = 0; r < model.RowCount(); ++r) {
        int w = 0;
        for (QChar ch : model.CellView(column, r))
            w += ch.unicode() < 256 ? advance[ch.unicode()] : fm.horizontalAdvance(ch);
        if (w > widest) {
            widest = w;
            widestRow = r;
        }
    }
    if (widestRow >= 0)
        widest = qMax(widest, fm.horizontalAdvance(model.Cells(column, widestRow)));
    grid->SetColWidths(column, anchoColumna(widest));
}

void TForm1::colocacolumnas()
{
    if (StringGrid1->ColCount() < 30)
        StringGrid1->SetColCount(30);
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        AutoSizeCol(StringGrid1, c);
    if (!Form37)
        return;
    for (int c = 0; c < 30; ++c) {
        if (!Form37->columnaVisible(c))
            StringGrid1->SetColWidths(c, -1);
    }
}
