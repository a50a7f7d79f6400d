#include "platform/paint_gate.h"
#include "platform/string_grid.h"
#include "support/on_screen.h"
#include "support/settle.h"

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The same window painted whole, from nothing.
QImage paintedAfresh(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}


QStringList rowOf(int n)
{
    return {QString::number(n).rightJustified(5, u'0'), "EA" + QString::number(n % 9 + 1) + "X" + QString::number(n),
            n % 2 ? "40M" : "20M", n % 3 ? "SSB" : "a long comment " + QString::number(n)};
}

// A log grid: header row, QSO rows and the ">>" marker row, the marker's row
// above selected as after an add.
void fill(TStringGrid &grid, int qsos)
{
    grid.SetRowCount(qsos + 2);
    grid.Model()->SetRowCells(0, QStringList{"Nº", "Indicativo", "Banda", "Comentario"});
    for (int r = 1; r <= qsos; ++r)
        grid.Model()->SetRowCells(r, rowOf(r));
    grid.SetCells(0, qsos + 1, ">>");
    grid.SetRow(qsos);
}

// As "Añadir QSO" writes a QSO into the grid: in the marker's row, a new marker
// row below it, the QSO selected.
void addQso(TStringGrid &grid)
{
    const int t = grid.RowCount() - 1;
    grid.Model()->SetRowCells(t, rowOf(t));
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetCells(0, grid.RowCount() - 1, ">>");
    grid.SetRow(grid.RowCount() - 2);
}

// Adds one at a time, the event loop turning after each, as an operator adds them.
void addOneByOne(TStringGrid &grid, int qsos)
{
    for (int i = 0; i < qsos; ++i) {
        addQso(grid);
        settle();
    }
}

// What the paints of a widget covered.
struct PaintedRegion : QObject
{
    explicit PaintedRegion(QWidget *w) { w->installEventFilter(this); }
    QRegion region;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// A log grid filling a small window.
struct GridWindow
{
    QWidget window;
    TStringGrid grid{&window, 4, 2};

    explicit GridWindow(int qsos)
    {
        window.resize(360, 220);
        grid.resize(window.size());
        fill(grid, qsos);
    }

    // Shows the window and lets its first paints run.
    bool show()
    {
        window.show();
        window.activateWindow();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        settle();
        return exposed;
    }
};

// After rows are added, moved or removed, what the screen shows of the grid is
// what painting it afresh gives: no row left stale, none drawn twice.
TEST(StringGridRepaint, TheScreenShowsWhatAFreshPaintOfTheSameRowsShows)
{
    struct Case
    {
        const char *name;
        int qsos;
        std::function<void(TStringGrid &)> change;
    };
    const Case cases[] = {
        {"adds into a log longer than the view (it scrolls)", 60, [](TStringGrid &g) { addOneByOne(g, 3); }},
        {"adds in one turn", 60,
         [](TStringGrid &g) {
             for (int i = 0; i < 4; ++i)
                 addQso(g);
         }},
        {"adds into a short log (the view does not scroll)", 2, [](TStringGrid &g) { addQso(g); }},
        {"an add until the log fills the view", 6, [](TStringGrid &g) { addOneByOne(g, 4); }},
        {"several rows appended at once", 60, [](TStringGrid &g) { g.SetRowCount(g.RowCount() + 3); }},
        {"a row inserted above the view's rows", 60,
         [](TStringGrid &g) {
             g.Model()->InsertRow(3);
             g.Model()->SetRowCells(3, rowOf(999));
         }},
        {"a row inserted among the shown rows", 60, [](TStringGrid &g) { g.Model()->InsertRow(g.RowCount() - 3); }},
        {"a shown row deleted", 60, [](TStringGrid &g) { g.Model()->DeleteRow(g.RowCount() - 4); }},
        {"the last rows removed", 60, [](TStringGrid &g) { g.SetRowCount(g.RowCount() - 5); }},
        {"adds while the grid is hidden, then shown", 60,
         [](TStringGrid &g) {
             g.hide();
             addQso(g);
             addQso(g);
             g.show();
         }},
        {"adds with the scroll held, then released", 60,
         [](TStringGrid &g) {
             g.HoldScroll();
             addOneByOne(g, 3);
             g.ReleaseScroll();
         }},
        {"adds with the mouse pointer over the grid", 60,
         [](TStringGrid &g) {
             const QPoint over(20, g.rowViewportPosition(g.rowAt(0) + 2) + 3);
             QCursor::setPos(g.viewport()->mapToGlobal(over));
             QTest::mouseMove(g.viewport(), over);
             settle();
             addOneByOne(g, 3);
         }},
        {"adds into a long log (the scroll bar's handle stays where it is)", 5000,
         [](TStringGrid &g) { addOneByOne(g, 3); }},
        {"a click on the scroll bar above its handle", 5000,
         [](TStringGrid &g) {
             const int top = g.rowAt(0);
             QScrollBar *bar = g.verticalScrollBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
             settle();
             EXPECT_LT(g.rowAt(0), top);
         }},
        {"an add after the view was scrolled up", 60,
         [](TStringGrid &g) {
             g.SetRow(10);
             settle();
             addQso(g);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridWindow gridWindow(c.qsos);
        QWidget &window = gridWindow.window;
        TStringGrid &grid = gridWindow.grid;
        for (int col = 0; col < 4; ++col)
            grid.SetColWidths(col, col == 3 ? 120 : 70);
        ASSERT_TRUE(gridWindow.show());

        c.change(grid);
        settle();

        const QImage shown = onScreen(window), fresh = paintedAfresh(window);
        ASSERT_FALSE(shown.isNull());
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh);
        if (shown != fresh) {
            const QString name = QString(c.name).replace(' ', '_');
            shown.save("/tmp/grid_repaint_screen_" + name + ".png");
            fresh.save("/tmp/grid_repaint_fresh_" + name + ".png");
        }
    }
}

// The grid does not repaint the rows under the mouse pointer when an add scrolls
// it: that holds only while a row under the pointer is drawn as any other row.
TEST(StringGridRepaint, TheRowUnderThePointerIsDrawnAsAnyOther)
{
    GridWindow gridWindow(60);
    QWidget &window = gridWindow.window;
    TStringGrid &grid = gridWindow.grid;
    // Hover events make the view mark the row under the pointer as hovered.
    grid.viewport()->setAttribute(Qt::WA_Hover);
    ASSERT_TRUE(gridWindow.show());
    const QPoint outside = window.mapToGlobal(QPoint(window.width() + 40, window.height() + 40));
    QCursor::setPos(outside);
    QTest::mouseMove(&window, window.mapFromGlobal(outside));
    settle();
    const QImage away = paintedAfresh(window);

    // A plain row, and the selected row with its current cell (drawn by the style).
    for (const int row : {grid.rowAt(0) + 2, grid.currentIndex().row()}) {
        SCOPED_TRACE(row);
        const QPoint over(grid.columnViewportPosition(1) + 5, grid.rowViewportPosition(row) + 3);
        QCursor::setPos(grid.viewport()->mapToGlobal(over));
        QTest::mouseMove(grid.viewport(), over);
        settle();
        EXPECT_TRUE(paintedAfresh(window) == away);
    }
}

// A burst of adds while the window's paints are held scrolls once, before the
// paint: the last QSO is then in view and the screen shows what a fresh paint shows.
TEST(StringGridRepaint, HeldAddsScrollToTheLastQsoWhenTheWindowPaints)
{
    GridWindow gridWindow(60);
    QWidget &window = gridWindow.window;
    TStringGrid &grid = gridWindow.grid;
    PaintGate gate(&window);
    QObject::connect(&gate, &PaintGate::painting, &grid, &TStringGrid::ReleaseScroll);
    ASSERT_TRUE(gridWindow.show());
    const int top = grid.rowAt(0);

    gate.close();
    grid.HoldScroll();
    addOneByOne(grid, 5);
    EXPECT_EQ(grid.rowAt(0), top);
    gate.open();
    const auto lastInView = [&grid] { return grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())); };
    EXPECT_TRUE(QTest::qWaitFor(lastInView, 5000));
    settle();

    EXPECT_GT(grid.rowAt(0), top);
    EXPECT_TRUE(onScreen(window) == paintedAfresh(window));
}

// The grid takes over the view's handling of an added row from Qt's own
// connections: they are where it expects them, and an add into a long log
// repaints the new row, not the whole view.
TEST(StringGridRepaint, AnAddRepaintsTheNewRowNotTheWholeView)
{
    GridWindow gridWindow(200);
    TStringGrid &grid = gridWindow.grid;
    EXPECT_TRUE(grid.qtHandlersReplaced());
    ASSERT_TRUE(gridWindow.show());
    PaintedRegion painted(grid.viewport());

    addQso(grid);
    settle();

    ASSERT_FALSE(painted.region.isEmpty());
    EXPECT_LE(painted.region.boundingRect().height(), 3 * grid.rowHeight(0)) << painted.region.boundingRect().height();
}

} // namespace
