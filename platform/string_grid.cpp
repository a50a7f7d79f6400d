#include "platform/string_grid.h"

#include "platform/grid_cell_painter.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <optional>
#include <utility>

namespace {

// The grid's vertical scroll bar. An add at the end of a long log moves its range
// by one row and mostly leaves the handle on the same pixels: it repaints only
// when it would look different from what it last painted.
class GridScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if ((change == SliderRangeChange || change == SliderValueChange) && m_painted == look())
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent *event) override
    {
        m_painted = look();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look
    {
        QRect handle;
        bool atMinimum, atMaximum, empty;
        bool operator==(const Look &) const = default;
    };

    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum(), minimum() == maximum()};
    }

    std::optional<Look> m_painted;
};

} // namespace

TStringGrid::TStringGrid(QWidget *parent, int cols, int rows)
    : QTableView(parent), m_model(new GridModel(cols, rows, this))
{
    // The view's handler of the new bar's actions is connected again, not that of its value: a
    // cell under the mouse is drawn as any other, so a scroll (one per add) need not ask the
    // window system where the pointer is and repaint the rows it now hovers.
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical));
    connect(verticalScrollBar(), SIGNAL(actionTriggered(int)), this, SLOT(verticalScrollbarAction(int)));
    setModel(m_model);
    setItemDelegate(new GridCellPainter(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    SetDefaultRowHeight(24);
    for (int c = 0; c < cols; ++c)
        m_widths << 64;
    // Rows added at the end leave every other row where it is: the view paints the
    // new rows only, not its whole viewport after a full relayout as for other changes.
    // This takes the place of the view's own rowCountChanged, which the vertical
    // header's sectionCountChanged reaches; should Qt reach it some other way, the
    // view keeps its own handling (right, only slower).
    const bool rowCount =
        disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int,int)), this, SLOT(rowCountChanged(int,int)));
    if (rowCount)
        connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &TStringGrid::rowsCounted);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int) { m_appending = first == m_model->rowCount(); });
    // The header highlights no section, so a new current row need not repaint it.
    const bool selection = disconnect(selectionModel(), SIGNAL(selectionChanged(QItemSelection,QItemSelection)),
                                      horizontalHeader(), SLOT(selectionChanged(QItemSelection,QItemSelection)));
    // The header shows header data only, which comes with headerDataChanged, and no section is
    // sized to contents: a changed cell need not make it measure its 30 captions again.
    const bool cells = disconnect(m_model, SIGNAL(dataChanged(QModelIndex,QModelIndex,QList<int>)),
                                  horizontalHeader(), SLOT(dataChanged(QModelIndex,QModelIndex,QList<int>)));
    m_qtHandlersReplaced = rowCount && selection && cells;
    if (!m_qtHandlersReplaced)
        qWarning("TStringGrid: this Qt connects its views another way; the grid repaints more than it needs");
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid())
                    emit SelectCell(cur.column(), cur.row() + FixedRows());
            });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < m_widths.size() && m_widths[col] >= 0)
            m_widths[col] = size;
    });
}

void TStringGrid::SetColCount(int cols)
{
    m_model->SetColCount(cols);
    while (m_widths.size() < cols)
        m_widths << 64;
    m_widths.resize(cols);
    for (int c = 0; c < cols; ++c)
        SetColWidths(c, m_widths[c]);
}

void TStringGrid::rowsCounted(int oldCount, int newCount)
{
    // A hidden grid paints nothing: Qt's own deferred relayout costs it less.
    const bool appended = std::exchange(m_appending, false) && newCount > oldCount && isVisible();
    if (!appended) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    updateGeometries();
    const int top = rowViewportPosition(oldCount);
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void TStringGrid::paintEvent(QPaintEvent *e)
{
    // An added row's own update and the strip its scroll uncovers differ in width, so
    // the view would paint the row once for each: as whole-width strips they join. What
    // is drawn stays clipped to what needs painting.
    QRegion rows;
    for (const QRect &r : e->region())
        rows += QRect(0, r.top(), viewport()->width(), r.height());
    QPaintEvent joined(rows);
    QTableView::paintEvent(&joined);
}

int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < m_widths.size() ? m_widths[col] : 0;
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= m_widths.size())
        return;
    m_widths[col] = width;
    if (width < 0) {
        hideColumn(col);
    } else {
        showColumn(col);
        setColumnWidth(col, width);
    }
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

int TStringGrid::Row() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() + FixedRows() : FixedRows();
}

void TStringGrid::SetRow(int row)
{
    const int viewRow = row - FixedRows();
    if (viewRow < 0 || viewRow >= m_model->rowCount())
        return;
    const int col = qMax(currentIndex().column(), 0);
    setCurrentIndex(m_model->index(viewRow, col));
}

int TStringGrid::Col() const
{
    return qMax(currentIndex().column(), 0);
}

int TStringGrid::TopRow() const
{
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + FixedRows();
}

int TStringGrid::VisibleRowCount() const
{
    return qMax(viewport()->height() / qMax(DefaultRowHeight(), 1), 0);
}

void TStringGrid::HoldScroll()
{
    m_scrollHeld = true;
}

void TStringGrid::ReleaseScroll()
{
    m_scrollHeld = false;
    const QModelIndex index = std::exchange(m_heldScroll, QPersistentModelIndex());
    if (index.isValid())
        QTableView::scrollTo(index, m_heldHint);
}

void TStringGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Each scroll of a shown grid moves its pixels at once; a burst of adds scrolls once per paint.
    if (m_scrollHeld && isVisible()) {
        m_heldScroll = index;
        m_heldHint = hint;
        return;
    }
    QTableView::scrollTo(index, hint);
}
