#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A table of text cells read from a data file, addressed like a string grid:
// Cells(column, row). Cells outside the table read as the empty text.
class TextTable {
public:
    explicit TextTable(int columns = 0) : columns_(columns) {}

    int ColCount() const { return columns_; }
    int RowCount() const { return int(rows_.size()); }
    const QString &Cells(int col, int row) const;

    // Extra cells are dropped, missing ones are empty.
    void appendRow(QStringList cells);

private:
    int columns_;
    QList<QStringList> rows_;
};

// Fields each closed by the next character of closers (":::;" gives four);
// a field whose closer is missing, and every one after it, is empty.
QStringList splitClosedFields(const QString &line, QStringView closers);

// The text with every blank (space) taken out.
QString withoutBlanks(QString text);

// Index insert where the first row of a key is the one that counts.
template <class Key>
void insertFirstRow(QHash<Key, int> &index, const Key &key, int row)
{
    if (!index.contains(key))
        index.insert(key, row);
}
