#include "platform/string_grid.h"

#include <QApplication>
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>
#include <gtest/gtest.h>

namespace {

void fillCells(TStringGrid &grid)
{
    grid.resize(420, 200);
    for (int col = 0; col < 4; ++col)
        grid.SetColWidths(col, col == 1 ? 60 : 90);
    grid.Model()->SetRowCells(0, QStringList{"Nº", "Call", "Band", "Note"});
    grid.Model()->SetRowCells(1, QStringList{"00001", "EA1ABC/QRP/MM", "40M", ""});
    grid.Model()->SetRowCells(2, QStringList{"00002", "K1", "20M", "ñandú áé"});
    grid.Model()->SetRowCells(3, QStringList{"", "", "", ""});
    grid.Model()->SetRowCells(4, QStringList{"00004", "DL1X", "2M", "a very long comment that cannot fit"});
    grid.Model()->SetRowCells(5, QStringList{"00005", "F5", "6M", "two\nlines"});
    grid.Model()->SetRowCells(6, QStringList{"00006", QString("EA3") + QChar::LineSeparator + "X", "15M",
                                             QString("para") + QChar::ParagraphSeparator + "graph"});
}

// The grid's own paint of the viewport equals the style's paint of it.
void expectPaintedAsByTheStyle(TStringGrid &grid, const QString &name)
{
    const QImage own = grid.viewport()->grab().toImage();
    grid.setItemDelegate(new QStyledItemDelegate(&grid));
    const QImage viaStyle = grid.viewport()->grab().toImage();
    ASSERT_FALSE(own.isNull());
    EXPECT_TRUE(own == viaStyle);
    if (own != viaStyle) {
        own.save(QString("/tmp/grid_painter_own_%1.png").arg(name).replace(' ', '_'));
        viaStyle.save(QString("/tmp/grid_painter_style_%1.png").arg(name).replace(' ', '_'));
    }
}

// The grid's own painter draws exactly what the style's item painting draws:
// plain, long (cut short), empty and styled cells, the selected row and the current cell.
TEST(GridCellPainter, PaintsTheSamePixelsAsTheStylePath)
{
    struct Case
    {
        const char *name;
        bool styled;
        bool active;
        int selectedRow;
    };
    const Case cases[] = {{"plain", false, true, 2},
                          {"plain, a long text selected", false, true, 4},
                          {"plain, an empty row selected", false, true, 3},
                          {"styled", true, true, 2},
                          {"plain, window inactive", false, false, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid(nullptr, 4, 7);
        fillCells(grid);
        if (c.styled) {
            grid.Model()->cellStyle = [](int col, int row, int role) -> QVariant {
                if (role == Qt::BackgroundRole && col == 2)
                    return QColor(row % 2 ? Qt::yellow : Qt::cyan);
                if (role == Qt::ForegroundRole && col == 0)
                    return QColor(Qt::red);
                if (role == Qt::FontRole && row == 2) {
                    QFont f;
                    f.setBold(true);
                    return f;
                }
                if (role == Qt::TextAlignmentRole && col == 3)
                    return int(Qt::AlignRight | Qt::AlignVCenter);
                return {};
            };
        }
        grid.SetRow(c.selectedRow);
        grid.show();
        if (c.active)
            grid.activateWindow();
        QApplication::processEvents();
        expectPaintedAsByTheStyle(grid, c.name);
    }
}

// The texts the grid keeps shaped from earlier paints never show in place of
// what the cells, the columns or the font now call for.
TEST(GridCellPainter, RepaintsTheChangedGridAsTheStylePathDoes)
{
    struct Case
    {
        const char *name;
        std::function<void(TStringGrid &)> change;
    };
    const Case cases[] = {
        {"a larger font",
         [](TStringGrid &g) {
             QFont f = g.font();
             f.setPointSizeF(f.pointSizeF() * 1.5);
             g.setFont(f);
         }},
        {"a bold font",
         [](TStringGrid &g) {
             QFont f = g.font();
             f.setBold(true);
             g.setFont(f);
         }},
        {"a narrower column", [](TStringGrid &g) { g.SetColWidths(2, 24); }},
        {"a wider column", [](TStringGrid &g) { g.SetColWidths(1, 150); }},
        {"a long text cut at the other end", [](TStringGrid &g) { g.setTextElideMode(Qt::ElideLeft); }},
        {"a cell's text changed",
         [](TStringGrid &g) {
             g.SetCells(1, 2, "EA1ABC/QRP/MM");
             g.SetCells(2, 1, "ñandú");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid(nullptr, 4, 7);
        fillCells(grid);
        grid.SetRow(2);
        grid.show();
        QApplication::processEvents();
        ASSERT_FALSE(grid.viewport()->grab().isNull());
        c.change(grid);
        QApplication::processEvents();
        expectPaintedAsByTheStyle(grid, QString("changed, ") + c.name);
    }
}

} // namespace
