#include "printing/labels/label_queue.h"

#include "core/grid/grid_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QHash>
#include <algorithm>

QStringList queueRow(const GridModel::Snapshot &log, int r, OperatorFill fill)
{
    // A queue cell holds only what its .cie file can: a line break read back would shift the cells.
    const auto cell = [&log, r](int c) { return gridCellText(log.CellView(c, r), false); };
    const QString qsl = cell(15) == QLatin1String("Y") ? QStringLiteral("TNX") : QStringLiteral("PSE");
    QString op;
    if (fill == OperatorFill::Always || (fill == OperatorFill::PseOnly && qsl == QLatin1String("PSE")))
        op = cell(12);
    return {QStringLiteral("SI"), cell(1), cell(26), cell(3), cell(2), cell(4), cell(5), cell(6), qsl, op};
}

std::vector<CallCount> callList(const GridModel &queue)
{
    std::vector<CallCount> list;
    QHash<QString, size_t> index;
    for (int r = 0; r < queue.RowCount(); ++r) {
        if (queue.CellView(0, r).isEmpty())
            continue;
        const QString call = queue.Cells(1, r);
        const QString key = call.toCaseFolded();
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, list.size());
            list.push_back({call, 1});
        } else {
            ++list[*it].count;
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const CallCount &a, const CallCount &b) {
        return a.call.compare(b.call, Qt::CaseInsensitive) < 0;
    });
    return list;
}

std::vector<LabelGroup> groupLabels(const GridModel &queue, int perLabel)
{
    std::vector<LabelGroup> started; // oldest first
    QHash<QString, size_t> newest;   // case-folded call -> its most recent label
    for (int r = 0; r < queue.RowCount(); ++r) {
        if (queue.CellView(0, r) != QLatin1String("SI"))
            continue;
        const QString call = queue.Cells(1, r);
        const QString key = call.toCaseFolded();
        const auto it = newest.constFind(key);
        if (it != newest.constEnd() && started[*it].rows.size() < perLabel) {
            started[*it].rows << r;
            continue;
        }
        newest.insert(key, started.size());
        started.push_back({call, {r}});
    }
    std::reverse(started.begin(), started.end());
    return started;
}

bool loadQueueFile(const QString &path, GridModel *grid, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    GridFileData data;
    if (!decodeGridFile(f.readAll(), data, error, 1))
        return false;
    if (data.cols != kQueueColumns) {
        if (error)
            *error = QString::fromUtf8("no tiene las %1 columnas de una cola de impresión").arg(kQueueColumns);
        return false;
    }
    // A queue always ends in an empty row.
    bool lastEmpty = true;
    for (int c = 0; c < data.cols; ++c)
        lastEmpty = lastEmpty && data.cell(c, data.rows - 1).isEmpty();
    grid->BeginUpdate();
    grid->SetRowCount(data.rows + (lastEmpty ? 0 : 1));
    // A cell holds what the file can hold, so a save writes it back as read:
    // a CR inside a value (a file from elsewhere) becomes the blank a save makes of it.
    QStringList cells(data.cols);
    for (int r = 0; r < data.rows; ++r) {
        for (int c = 0; c < data.cols; ++c)
            cells[c] = gridCellText(data.cell(c, r), false);
        grid->SetRowCells(r, cells);
    }
    if (!lastEmpty)
        grid->SetRowCells(data.rows, QStringList());
    grid->EndUpdate();
    return true;
}

bool saveQueueFile(const QString &path, const GridModel &grid, const QList<int> &widths, QString *error)
{
    return writeFileAtomic(path, encodeGridFile(grid, widths), error);
}
