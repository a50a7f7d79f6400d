/*
 * Stores a string grid as one packed QString per row and offers it as a Qt table model whose first
 * m_fixedRows rows make the horizontal header. A packed row holds its cell count in the first
 * character and then each cell's end offset in two characters, low half first, followed by all
 * cell texts back to back. An empty string is a row whose cells are all empty. Every write goes
 * through the row container's edit(), and Snapshot holds rows in the same form for bulk building
 * and copying. Changes between BeginUpdate() and EndUpdate() send a single model reset instead of
 * per-change signals.
 */
#include "platform/grid_model.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

int cellsIn(const QString &packed)
{
    // The count lives in the row itself, so offsets are read with the count the row was built
    // with.
    return packed.isEmpty() ? 0 : packed.at(0).unicode();
}

qsizetype textStart(int cells)
{
    // With 3 cells the text starts at 7: one count character and six offset characters.
    return 1 + 2 * qsizetype(cells);
}

quint32 endOf(const QChar *p, int col)
{
    // Offsets are 32-bit across two UTF-16 units, so a row's text may pass 65535 characters.
    return quint32(p[1 + 2 * col].unicode()) | quint32(p[2 + 2 * col].unicode()) << 16;
}

void setEnd(QChar *p, int col, quint32 end)
{
    p[1 + 2 * col] = QChar(char16_t(end & 0xFFFF));
    p[2 + 2 * col] = QChar(char16_t(end >> 16));
}

// A row's string for cells of the given lengths, its count and end offsets
// written; the cells' texts go from textStart on. Sized exactly, not with
// room to grow: a log holds many rows and few of them change.
QString sizedRow(int cols, const quint32 *lengths)
{
    qsizetype size = 0;
    for (int c = 0; c < cols; ++c)
        size += lengths[c];
    // A row whose cells are all empty is the empty string and takes no storage.
    if (size == 0)
        return {};
    QString packed(textStart(cols) + size, Qt::Uninitialized);
    QChar *p = packed.data();
    p[0] = QChar(char16_t(cols));
    quint32 end = 0;
    for (int c = 0; c < cols; ++c) {
        // Lengths 2, 0, 3 give ends 2, 2, 5.
        end += lengths[c];
        setEnd(p, c, end);
    }
    return packed;
}

} // namespace

GridModel::GridModel(int cols, int rows, QObject *parent)
    : QAbstractTableModel(parent), m_cols(qMax(cols, 0))
{
    m_rows.resize(rows);
}

void GridModel::BeginUpdate()
{
    // Calls nest; only the outermost pair begins and ends the reset.
    if (m_updating++ == 0)
        beginResetModel();
}

void GridModel::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing.
    if (m_updating > 0 && --m_updating == 0)
        endResetModel();
}

void GridModel::SetColCount(int cols)
{
    cols = qMax(cols, 0);
    if (cols == m_cols)
        return;
    BeginUpdate();
    // Each non-empty row is rebuilt for the new count, keeping the first min(old, new) cells;
    // added cells are empty.
    for (int r = 0; r < RowCount(); ++r) {
        if (m_rows[r].packed.isEmpty())
            continue;
        QList<QStringView> cells;
        // CellView checks against m_cols, which still holds the old count here.
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells << CellView(c, r);
        Row fresh;
        setRowFrom(fresh, cols, cells);
        m_rows.edit(r) = std::move(fresh);
    }
    m_cols = cols;
    EndUpdate();
}

void GridModel::SetRowCount(int rows)
{
    rows = qMax(rows, 0);
    const int old = RowCount();
    if (rows == old)
        return;
    // Views see only rows past the fixed ones: with 1 fixed row, going from 5 to 8 rows inserts
    // view rows 4 to 6.
    const int first = qMax(old - m_fixedRows, 0);
    const int last = qMax(rows - m_fixedRows, 0);
    const bool notify = !m_updating && first != last;
    if (notify) {
        if (last > first)
            beginInsertRows(QModelIndex(), first, last - 1);
        else
            beginRemoveRows(QModelIndex(), last, first - 1);
    }
    m_rows.resize(rows);
    if (notify) {
        if (last > first)
            endInsertRows();
        else
            endRemoveRows();
    }
    // A change that crosses the fixed rows changes the header text.
    if (!m_updating && (old < m_fixedRows || rows < m_fixedRows))
        emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
}

void GridModel::SetFixedRows(int rows)
{
    BeginUpdate();
    // Changing the fixed rows shifts every view row, so it is a full reset.
    m_fixedRows = qMax(rows, 0);
    EndUpdate();
}

QStringView GridModel::cellOf(const Row &r, int col)
{
    const int cells = cellsIn(r.packed);
    // A column beyond the stored count, including any column of an empty row, yields an empty
    // view.
    if (col >= cells)
        return {};
    const QChar *p = r.packed.constData();
    // With ends 2, 2, 5, column 2 spans 2 to 5, length 3.
    const quint32 start = col == 0 ? 0 : endOf(p, col - 1);
    return QStringView(p + textStart(cells) + start, qsizetype(endOf(p, col) - start));
}

QStringView GridModel::CellView(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= m_cols)
        return {};
    return cellOf(m_rows[row], col);
}

QStringView GridModel::Snapshot::CellView(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= m_cols)
        return {};
    return cellOf(m_rows[row], col);
}

GridModel::Snapshot::Snapshot(int cols, int rows) : m_cols(qMax(cols, 0))
{
    m_rows.resize(rows);
}

QChar *GridModel::Snapshot::SetRow(int row, const quint32 *lengths)
{
    QString &packed = m_rows.edit(row).packed;
    packed = sizedRow(m_cols, lengths);
    // The caller writes the texts here back to back in column order; null when every length is
    // zero.
    return packed.isEmpty() ? nullptr : packed.data() + textStart(m_cols);
}

GridModel::Snapshot GridModel::TakeSnapshot() const
{
    Snapshot s;
    s.m_cols = m_cols;
    s.m_rows = m_rows;
    return s;
}

QString GridModel::Cells(int col, int row) const
{
    return CellView(col, row).toString();
}

void GridModel::setRowFrom(Row &row, int cols, const QList<QStringView> &cells)
{
    QVarLengthArray<quint32, 64> lengths(cols);
    for (int c = 0; c < cols; ++c)
        lengths[c] = c < cells.size() ? quint32(cells[c].size()) : 0;
    QString packed = sizedRow(cols, lengths.constData());
    if (!packed.isEmpty()) {
        QChar *text = packed.data() + textStart(cols);
        for (int c = 0; c < cols && c < cells.size(); ++c)
            text = std::copy(cells[c].begin(), cells[c].end(), text);
    }
    row.packed = std::move(packed);
}

void GridModel::SetCells(int col, int row, const QString &value)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= m_cols)
        return;
    // Writing what a cell already holds changes nothing: no copy of shared rows, no repaint.
    if (cellOf(m_rows[row], col) == value)
        return;
    Row &r = m_rows.edit(row);
    if (r.packed.isEmpty()) {
        if (value.isEmpty())
            return;
        // An empty row first gets a header whose offsets are all zero, so every cell starts empty.
        r.packed = QString(textStart(m_cols), QChar(0));
        r.packed[0] = QChar(char16_t(m_cols));
    }
    const int cells = cellsIn(r.packed);
    const quint32 start = col == 0 ? 0 : endOf(r.packed.constData(), col - 1);
    const quint32 end = endOf(r.packed.constData(), col);
    // Setting cell 1 of ends 2, 2, 5 to "ab" gives delta 2, and the ends become 2, 4, 7.
    const qint64 delta = value.size() - qint64(end - start);
    r.packed.replace(textStart(cells) + start, end - start, value);
    QChar *p = r.packed.data();
    for (int c = col; c < cells; ++c)
        setEnd(p, c, quint32(qint64(endOf(p, c)) + delta));
    cellChanged(col, row);
}

QStringList GridModel::Rows(int row) const
{
    QStringList out;
    for (int c = 0; c < m_cols; ++c)
        out << Cells(c, row);
    return out;
}

void GridModel::SetRowCells(int row, const QList<QStringView> &cells)
{
    if (row < 0 || row >= RowCount())
        return;
    setRowFrom(m_rows.edit(row), m_cols, cells);
    if (!m_updating) {
        // A fixed row is header text, so it signals a header change instead of changed data.
        if (row < m_fixedRows)
            emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
        else
            emit dataChanged(index(row - m_fixedRows, 0), index(row - m_fixedRows, qMax(m_cols - 1, 0)));
    }
}

void GridModel::SetRowCells(int row, const QStringList &cells)
{
    QList<QStringView> views;
    views.reserve(cells.size());
    for (const QString &s : cells)
        views << QStringView(s);
    SetRowCells(row, views);
}

void GridModel::PutRows(int first, const Snapshot &rows)
{
    // A snapshot with another column count is ignored.
    if (first < 0 || rows.m_cols != m_cols)
        return;
    BeginUpdate();
    // The grid grows when the snapshot reaches past its end and never shrinks.
    if (RowCount() < first + rows.RowCount())
        m_rows.resize(first + rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r)
        m_rows.edit(first + r) = rows.m_rows[r];
    EndUpdate();
}

void GridModel::cellChanged(int col, int row)
{
    if (m_updating)
        return;
    if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - m_fixedRows, col);
        emit dataChanged(i, i);
    }
}

void GridModel::InsertRow(int row)
{
    row = qBound(0, row, RowCount());
    // Rows inside the fixed area are not view rows, so they get no row signals.
    const bool notify = !m_updating && row >= m_fixedRows;
    if (notify)
        beginInsertRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    m_rows.insert(row, Row());
    if (notify)
        endInsertRows();
}

void GridModel::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    const bool notify = !m_updating && row >= m_fixedRows;
    if (notify)
        beginRemoveRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    m_rows.erase(row);
    if (notify)
        endRemoveRows();
}

void GridModel::ClearCells()
{
    BeginUpdate();
    const int rows = RowCount();
    // A fresh container drops every row at once, then is refilled with empty rows.
    m_rows = GridRows();
    m_rows.resize(rows);
    EndUpdate();
}

void GridModel::ReorderRows(int first, const std::vector<int> &order)
{
    if (first < 0 || first + int(order.size()) > RowCount())
        return;
    if (!m_updating)
        emit layoutAboutToBeChanged();
    std::vector<Row> moved;
    moved.reserve(order.size());
    // All rows are moved out before any is written, so a source is never overwritten before it is
    // read; order {1, 0} at first 0 swaps rows 0 and 1.
    for (int old : order)
        moved.push_back(std::move(m_rows.edit(old)));
    for (size_t i = 0; i < moved.size(); ++i)
        m_rows.edit(first + int(i)) = std::move(moved[i]);
    if (!m_updating)
        emit layoutChanged();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Fixed rows are hidden from views.
    return parent.isValid() ? 0 : qMax(RowCount() - m_fixedRows, 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // View rows count from the first row after the fixed ones.
    const int row = index.row() + m_fixedRows;
    if (role == Qt::DisplayRole)
        return CellView(index.column(), row).toString();
    // Other roles go to the owner's cellStyle when it is set.
    if (cellStyle)
        return cellStyle(index.column(), row, role);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_fixedRows > 0)
        return Cells(section, 0);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + m_fixedRows;
    return {};
}
