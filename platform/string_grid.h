#pragma once
#include "platform/grid_model.h"

#include <QTableView>

// A string grid: a table view over a GridModel that owns the cells. Row 0 is
// the header row; whole rows are selected; nothing is edited in place.
class TStringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr, int cols = 5, int rows = 5);

    GridModel *Model() const { return m_model; }

    QString Cells(int col, int row) const { return m_model->Cells(col, row); }
    void SetCells(int col, int row, const QString &value) { m_model->SetCells(col, row, value); }
    int RowCount() const { return m_model->RowCount(); }
    void SetRowCount(int rows) { m_model->SetRowCount(rows); }
    int ColCount() const { return m_model->ColCount(); }
    void SetColCount(int cols);
    int FixedRows() const { return m_model->FixedRows(); }

    // -1 = hidden column.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // The selected row (grid index, header rows counted); FixedRows() when none.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    int TopRow() const;
    // Number of fully visible rows below the header.
    int VisibleRowCount() const;
    // While held, a shown grid keeps its scroll position: the last row asked to
    // be made visible is scrolled to once, when released.
    void HoldScroll();
    void ReleaseScroll();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // True when the view's own handlers that the grid replaces (row count, header
    // selection and cell changes) were found where Qt connects them. Where they are
    // not, the view's own handling stays: right, but slower.
    bool qtHandlersReplaced() const { return m_qtHandlersReplaced; }

protected:
    void paintEvent(QPaintEvent *e) override;

signals:
    // A cell became the current one (grid indices).
    void SelectCell(int col, int row);
    void DblClick();

private:
    void rowsCounted(int oldCount, int newCount);

    GridModel *m_model;
    bool m_appending = false;
    bool m_qtHandlersReplaced = false;
    bool m_scrollHeld = false;
    QPersistentModelIndex m_heldScroll;
    ScrollHint m_heldHint = EnsureVisible;
    QList<int> m_widths;
};
