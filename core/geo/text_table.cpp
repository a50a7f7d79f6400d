#include "core/geo/text_table.h"

const QString &TextTable::Cells(int col, int row) const
{
    static const QString empty;
    if (row < 0 || row >= rows_.size() || col < 0 || col >= columns_)
        return empty;
    return rows_[row][col];
}

void TextTable::appendRow(QStringList cells)
{
    cells.resize(columns_);
    rows_.append(std::move(cells));
}

QStringList splitClosedFields(const QString &line, QStringView closers)
{
    QStringList fields;
    qsizetype start = 0;
    for (QChar closer : closers) {
        const qsizetype end = start <= line.size() ? line.indexOf(closer, start) : -1;
        if (end < 0) {
            fields.append(QString());
            start = line.size() + 1;
            continue;
        }
        fields.append(line.mid(start, end - start));
        start = end + 1;
    }
    return fields;
}

QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}
