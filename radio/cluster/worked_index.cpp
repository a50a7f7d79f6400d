#include "radio/cluster/worked_index.h"

#include "platform/grid_model.h"

namespace {
constexpr int kBandColumn = 4;
constexpr int kDxccColumn = 8;

QString pair(QStringView dxcc, QStringView band)
{
    QString key;
    key.reserve(dxcc.size() + band.size() + 1);
    key.append(dxcc).append(u'\n').append(band);
    return key;
}
} // namespace

WorkedIndex::WorkedIndex(const GridModel *log, QObject *parent)
    : QObject(parent), m_log(log)
{
    connect(log, &QAbstractItemModel::modelReset, this, [this] { changed(); });
    connect(log, &QAbstractItemModel::layoutChanged, this, [this] { changed(); });
    connect(log, &QAbstractItemModel::rowsInserted, this, [this] { changed(); });
    connect(log, &QAbstractItemModel::rowsRemoved, this, [this] { changed(); });
    connect(log, &QAbstractItemModel::headerDataChanged, this, [this] { changed(); });
    connect(log, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        if (from.column() <= kDxccColumn && to.column() >= kBandColumn)
            changed();
    });
}

void WorkedIndex::rebuild()
{
    m_stale = false;
    m_entities.clear();
    m_entityBands.clear();
    if (!m_log)
        return;
    // QSO rows only: not the header, not the end-marker row.
    for (int r = m_log->FixedRows(); r < m_log->RowCount() - 1; ++r) {
        const QStringView dxcc = m_log->CellView(kDxccColumn, r);
        if (dxcc.isEmpty())
            continue;
        m_entities.insert(dxcc.toString());
        m_entityBands.insert(pair(dxcc, m_log->CellView(kBandColumn, r)));
    }
}

bool WorkedIndex::entityWorked(const QString &dxcc)
{
    if (m_stale)
        rebuild();
    return !dxcc.isEmpty() && m_entities.contains(dxcc);
}

bool WorkedIndex::entityWorkedOnBand(const QString &dxcc, const QString &band)
{
    if (m_stale)
        rebuild();
    return !dxcc.isEmpty() && !band.isEmpty() && m_entityBands.contains(pair(dxcc, band));
}
