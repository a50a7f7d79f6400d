#include "platform/string_grid.h"
#include "support/settle.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The header row is as high as its captions need, whichever way they are written,
// and a cell's text, however tall, leaves it as it is.
TEST(StringGrid, TheHeaderIsAsHighAsItsCaptionsNotItsCells)
{
    struct Case
    {
        const char *name;
        std::function<void(TStringGrid &)> change;
        bool taller;
    };
    const QString twoLines = QStringLiteral("Indicativo\ndel corresponsal");
    const Case cases[] = {
        {"a caption of two lines", [&](TStringGrid &g) { g.SetCells(1, 0, twoLines); }, true},
        {"the header row written whole",
         [&](TStringGrid &g) { g.Model()->SetRowCells(0, QStringList{"Nº", twoLines, "Banda"}); }, true},
        {"a cell of two lines", [&](TStringGrid &g) { g.SetCells(1, 2, twoLines); }, false},
        {"a row of two-line cells",
         [&](TStringGrid &g) { g.Model()->SetRowCells(1, QStringList{twoLines, twoLines, twoLines}); }, false},
        {"a row added", [](TStringGrid &g) { g.SetRowCount(g.RowCount() + 1); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid(nullptr, 3, 4);
        grid.resize(300, 200);
        grid.Model()->SetRowCells(0, QStringList{"Nº", "Indicativo", "Banda"});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        settle();
        const int before = grid.horizontalHeader()->height();

        c.change(grid);
        settle();

        const int after = grid.horizontalHeader()->height();
        if (c.taller)
            EXPECT_GT(after, before);
        else
            EXPECT_EQ(after, before);
        EXPECT_EQ(after, grid.horizontalHeader()->sizeHint().height());
    }
}

} // namespace
