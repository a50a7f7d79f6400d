#pragma once
#include "platform/grid_rows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

// The cells of a string grid, usable without a view. Row 0 .. FixedRows-1 are
// the header rows (shown as the view's header). Each row keeps its cells packed
// in one string, so 100 000 rows of 30 columns stay small.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // One row in one shared string: the number of cells n, then n end
    // offsets of 32 bits (two characters each), then the cells' texts one after
    // the other. Empty = all cells empty. A scan reads one block per row, and a
    // snapshot of the whole grid copies no cell data.
    using Row = GridRows::Row;

    // The cells as they were at one moment, readable from another thread while
    // the grid goes on changing. Taking one copies nothing: the rows are shared,
    // and a change of the grid while the snapshot lives copies one chunk of rows.
    class Snapshot
    {
    public:
        Snapshot() = default;
        // Cells read from elsewhere (a file), built on any thread: `rows` rows
        // of `cols` empty cells, each row then given once with SetRow.
        Snapshot(int cols, int rows);
        // Row `row` gets cells of the given lengths (ColCount of them); the
        // answer is where their texts go, one after the other (nullptr when all
        // are empty).
        QChar *SetRow(int row, const quint32 *lengths);

        int ColCount() const { return m_cols; }
        int RowCount() const { return int(m_rows.size()); }
        QStringView CellView(int col, int row) const;

    private:
        friend class GridModel;
        int m_cols = 0;
        GridRows m_rows;
    };

    explicit GridModel(int cols = 5, int rows = 5, QObject *parent = nullptr);

    int ColCount() const { return m_cols; }
    void SetColCount(int cols);
    int RowCount() const { return int(m_rows.size()); }
    void SetRowCount(int rows);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);

    // Reads outside the grid give the empty text; writes outside it are ignored.
    QString Cells(int col, int row) const;
    QStringView CellView(int col, int row) const;
    Snapshot TakeSnapshot() const;
    void SetCells(int col, int row, const QString &value);
    QStringList Rows(int row) const;
    void SetRowCells(int row, const QList<QStringView> &cells);
    void SetRowCells(int row, const QStringList &cells);
    // Rows first .. first+n-1 become the n rows of a snapshot of as many
    // columns, shared and not copied; the grid grows to hold them.
    void PutRows(int first, const Snapshot &rows);

    void InsertRow(int row);
    void DeleteRow(int row);
    // Empties every cell, keeping the sizes.
    void ClearCells();
    // Puts rows first .. first+order.size()-1 in the order given by the old indices in order.
    void ReorderRows(int first, const std::vector<int> &order);

    // Many changes at once: the view is told once at the end.
    void BeginUpdate();
    void EndUpdate();

    // Optional colours and fonts per cell (roles other than display).
    std::function<QVariant(int col, int row, int role)> cellStyle;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static QStringView cellOf(const Row &row, int col);
    static void setRowFrom(Row &row, int cols, const QList<QStringView> &cells);
    void cellChanged(int col, int row);

    GridRows m_rows;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_updating = 0;
};
