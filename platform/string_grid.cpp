#include "platform/string_grid.h"

#include "platform/grid_cell_painter.h"

#include <QHeaderView>

TStringGrid::TStringGrid(QWidget *parent, int cols, int rows)
    : QTableView(parent), m_model(new GridModel(cols, rows, this))
{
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
