#include "platform/string_grid.h"

#include <QApplication>
#include <QFont>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

namespace {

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
        TStringGrid grid(nullptr, 4, 6);
        grid.resize(420, 170);
        for (int col = 0; col < 4; ++col)
            grid.SetColWidths(col, col == 1 ? 60 : 90);
        grid.Model()->SetRowCells(0, QStringList{"Nº", "Call", "Band", "Note"});
        grid.Model()->SetRowCells(1, QStringList{"00001", "EA1ABC/QRP/MM", "40M", ""});
        grid.Model()->SetRowCells(2, QStringList{"00002", "K1", "20M", "ñandú áé"});
        grid.Model()->SetRowCells(3, QStringList{"", "", "", ""});
        grid.Model()->SetRowCells(4, QStringList{"00004", "DL1X", "2M", "a very long comment that cannot fit"});
        grid.Model()->SetRowCells(5, QStringList{"00005", "F5", "6M", "two\nlines"});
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

        const QImage own = grid.viewport()->grab().toImage();
        grid.setItemDelegate(new QStyledItemDelegate(&grid));
        const QImage viaStyle = grid.viewport()->grab().toImage();
        ASSERT_FALSE(own.isNull());
        EXPECT_TRUE(own == viaStyle);
        if (own != viaStyle) {
            own.save(QString("/tmp/grid_painter_own_%1.png").arg(c.name).replace(' ', '_'));
            viaStyle.save(QString("/tmp/grid_painter_style_%1.png").arg(c.name).replace(' ', '_'));
        }
    }
}

} // namespace
