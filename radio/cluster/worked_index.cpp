/*
 * Keeps, for each entity in the log grid, the set of bands it was worked on, and fills it lazily.
 * Every model change signal only sets the stale flag. The next query rebuilds the whole map from
 * the QSO rows, and queries after that are hash lookups. Keys are owned u16strings, but searches
 * use string views on grid cells and query strings through the transparent Hash and equal_to, so
 * no key is copied just to search.
 */
#include "radio/cluster/worked_index.h"

#include "platform/grid_model.h"

namespace {
constexpr int kBandColumn = 4;
constexpr int kDxccColumn = 8;

// Wraps the same UTF-16 data without copying, so the view is valid only while its QString or cell
// lives; stored keys are copied into owned strings.
std::u16string_view view(QStringView s)
{
    return {s.utf16(), size_t(s.size())};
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
        // Only an edit overlapping columns 4 to 8 can touch the band or entity; for example, an
        // edit of columns 0 to 3 alone leaves the index current.
        if (from.column() <= kDxccColumn && to.column() >= kBandColumn)
            changed();
    });
}

void WorkedIndex::rebuild()
{
    m_stale = false;
    m_worked.clear();
    // With the grid gone, the QPointer is null, the map stays empty and every query answers false.
    if (!m_log)
        return;
    // QSO rows only: not the header, not the end-marker row.
    for (int r = m_log->FixedRows(); r < m_log->RowCount() - 1; ++r) {
        const std::u16string_view dxcc = view(m_log->CellView(kDxccColumn, r));
        if (dxcc.empty())
            continue;
        // Searched by view first, so an entity's text is copied into an owned key only the first
        // time it is seen.
        auto entity = m_worked.find(dxcc);
        if (entity == m_worked.end())
            entity = m_worked.emplace(std::u16string(dxcc), Texts()).first;
        // A row with an empty band still records its entity and an empty band entry;
        // entityWorkedOnBand rejects an empty band, so that entry never matches.
        const std::u16string_view band = view(m_log->CellView(kBandColumn, r));
        if (entity->second.find(band) == entity->second.end())
            entity->second.emplace(band);
    }
}

bool WorkedIndex::entityWorked(const QString &dxcc)
{
    if (m_stale)
        rebuild();
    return !dxcc.isEmpty() && m_worked.find(view(dxcc)) != m_worked.end();
}

bool WorkedIndex::entityWorkedOnBand(const QString &dxcc, const QString &band)
{
    if (m_stale)
        rebuild();
    if (dxcc.isEmpty() || band.isEmpty())
        return false;
    const auto entity = m_worked.find(view(dxcc));
    return entity != m_worked.end() && entity->second.find(view(band)) != entity->second.end();
}
