#include "core/grid/log_book.h"

#include "platform/grid_model.h"
#include "platform/string_grid.h"

#include <algorithm>

namespace {
constexpr int kFirstCounted = 8;               // columns 8 to 11: entity, continent, CQ and ITU zones
constexpr std::array<int, 4> kQslColumns{14, 15, 17, 18};
constexpr std::array<int, 5> kScoringColumns{1, 3, 4, 7, 8};

bool touches(int firstCol, int lastCol, int col)
{
    return col >= firstCol && col <= lastCol;
}
// The first eight code units of a text packed in their order, so that most comparisons
// of calls need not read the texts. A unit above 254 ends the key with all ones: texts
// that tie are compared whole.
quint64 orderKey(QStringView text)
{
    quint64 key = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t c = i < text.size() ? text[i].unicode() : 0;
        if (c >= 0xFF)
            return i == 0 ? ~quint64(0) : (key << (8 * (8 - i))) | (~quint64(0) >> (8 * i));
        key = (key << 8) | c;
    }
    return key;
}
} // namespace

std::optional<int> serialOfCell(QStringView v)
{
    // Plain digits, as the serials are, are read in place.
    const bool digitos = !v.isEmpty() && v.size() <= 9
                         && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitos) {
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    int n = 0;
    for (QChar c : v)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

LogBook::LogBook(GridModel *cells) : m_cells(cells)
{
    m_connections << QObject::connect(cells, &QAbstractItemModel::rowsInserted, cells,
                                      [this](const QModelIndex &, int first, int last) {
                                          rowsInserted(first + m_cells->FixedRows(), last + m_cells->FixedRows());
                                      });
    m_connections << QObject::connect(cells, &QAbstractItemModel::rowsAboutToBeRemoved, cells,
                                      [this](const QModelIndex &, int first, int last) {
                                          rowsRemoving(first + m_cells->FixedRows(), last + m_cells->FixedRows());
                                      });
    m_connections << QObject::connect(cells, &QAbstractItemModel::dataChanged, cells,
                                      [this](const QModelIndex &tl, const QModelIndex &br) {
                                          rowsChanged(tl.row() + m_cells->FixedRows(), br.row() + m_cells->FixedRows(),
                                                      tl.column(), br.column());
                                      });
    m_connections << QObject::connect(cells, &QAbstractItemModel::modelReset, cells, [this] { stale(); });
    m_connections << QObject::connect(cells, &QAbstractItemModel::layoutChanged, cells, [this] { stale(); });
}

LogBook::LogBook(TStringGrid *grid, std::function<void(const QString &)> status)
    : LogBook(grid->Model())
{
    m_grid = grid;
    m_status = std::move(status);
}

LogBook::~LogBook()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
}

void LogBook::stale()
{
    m_fresh = false;
    m_score.changedFrom(0);
}

// The row's figures with its call's entry in the index, made with no rows when new.
LogBook::Figures LogBook::read(int row)
{
    Figures f = readUncalled(row);
    const QStringView call = m_cells->CellView(1, row);
    f.call = m_calls.lower_bound(call);
    if (f.call == m_calls.end() || f.call->first != call) {
        QString text = call.toString();
        const QStringView key(text);
        f.call = m_calls.emplace_hint(f.call, key, CallRows{0, std::move(text)});
    }
    return f;
}

LogBook::Figures LogBook::readUncalled(int row)
{
    Figures f;
    f.serial = serialOfCell(m_cells->CellView(0, row));
    for (int i = 0; i < 4; ++i) {
        const QStringView cell = m_cells->CellView(kFirstCounted + i, row);
        if (const std::optional<quint64> key = shortCellKey(cell)) {
            f.cells[size_t(i)] = {*key, false};
        } else {
            const QString folded = cell.toString().toCaseFolded();
            auto it = m_longIds.constFind(folded);
            if (it == m_longIds.cend())
                it = m_longIds.insert(folded, quint64(m_longIds.size()));
            f.cells[size_t(i)] = {*it, true};
        }
    }
    for (size_t i = 0; i < kQslColumns.size(); ++i)
        if (m_cells->CellView(kQslColumns[i], row) == u"Y")
            f.qsl |= quint8(1u << i);
    return f;
}

int &LogBook::countOf(int column, const CellKey &key)
{
    return (key.isLong ? m_long : m_short)[size_t(column)][key.key];
}

void LogBook::count(const Figures &f, int delta)
{
    f.call->second.rows += delta;
    if (f.call->second.rows == 0)
        m_calls.erase(f.call);
    countUncalled(f, delta);
}

void LogBook::countUncalled(const Figures &f, int delta)
{
    if (f.serial) {
        int &n = m_serials[*f.serial];
        n += delta;
        if (n == 0)
            m_serials.erase(*f.serial);
    }
    for (int i = 0; i < 4; ++i) {
        int &n = countOf(i, f.cells[size_t(i)]);
        const bool was = n > 0;
        n += delta;
        m_distinct[size_t(i)] += int(n > 0) - int(was);
    }
    for (size_t i = 0; i < kQslColumns.size(); ++i)
        if (f.qsl & (1u << i))
            m_qsl[i] += delta;
}

void LogBook::ensureFresh()
{
    if (m_fresh && int(m_rows.size()) == m_cells->RowCount())
        return;
    m_serials.clear();
    for (int i = 0; i < 4; ++i) {
        m_short[size_t(i)].clear();
        m_long[size_t(i)].clear();
    }
    m_distinct = {};
    m_qsl = {};
    m_longIds.clear();
    m_calls.clear();
    m_callTexts.clear();
    // Room for the QSOs still to come: the first adds do not move the whole log's figures.
    m_rows.reserve(size_t(m_cells->RowCount()) * 3 / 2 + 64);
    m_rows.assign(size_t(m_cells->RowCount()), Figures{});
    for (int r = 1; r < m_cells->RowCount(); ++r) {
        m_rows[size_t(r)] = readUncalled(r);
        countUncalled(m_rows[size_t(r)], 1);
    }
    indexAllCalls();
    m_fresh = true;
}

// The whole log's calls from one sorted pass: each call's text made once, each entry appended in order.
void LogBook::indexAllCalls()
{
    struct Call
    {
        quint64 key;
        QStringView text;
        int row;
    };
    std::vector<Call> calls;
    calls.reserve(m_rows.size());
    for (int r = 1; r < m_cells->RowCount(); ++r) {
        const QStringView text = m_cells->CellView(1, r);
        calls.push_back({orderKey(text), text, r});
    }
    std::sort(calls.begin(), calls.end(), [](const Call &a, const Call &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return std::lexicographical_compare(a.text.utf16(), a.text.utf16() + a.text.size(), b.text.utf16(),
                                            b.text.utf16() + b.text.size());
    });
    // Each call's text once, in one string sized first so that the keys' views stay put.
    qsizetype length = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (i == 0 || calls[i].text != calls[i - 1].text)
            length += calls[i].text.size();
    m_callTexts.reserve(length);
    for (size_t i = 0; i < calls.size();) {
        size_t end = i + 1;
        while (end < calls.size() && calls[end].text == calls[i].text)
            ++end;
        const QStringView key(m_callTexts.constData() + m_callTexts.size(), calls[i].text.size());
        m_callTexts.append(calls[i].text);
        const auto entry = m_calls.emplace_hint(m_calls.end(), key, CallRows{int(end - i), {}});
        for (; i < end; ++i)
            m_rows[size_t(calls[i].row)].call = entry;
    }
}

void LogBook::rowsInserted(int first, int last)
{
    m_score.changedFrom(first);
    if (!m_fresh)
        return;
    // Rows are inserted empty; a row above the fixed ones is not reported, so the sizes tell.
    if (int(m_rows.size()) + (last - first + 1) != m_cells->RowCount() || first < 1) {
        m_fresh = false;
        return;
    }
    m_rows.insert(m_rows.begin() + first, size_t(last - first + 1), Figures{});
    for (int r = first; r <= last; ++r) {
        m_rows[size_t(r)] = read(r);
        count(m_rows[size_t(r)], 1);
    }
}

void LogBook::rowsRemoving(int first, int last)
{
    m_score.changedFrom(first);
    if (!m_fresh)
        return;
    if (int(m_rows.size()) != m_cells->RowCount() || first < 1) {
        m_fresh = false;
        return;
    }
    for (int r = first; r <= last; ++r)
        count(m_rows[size_t(r)], -1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
}

void LogBook::rowsChanged(int first, int last, int firstCol, int lastCol)
{
    if (std::any_of(kScoringColumns.begin(), kScoringColumns.end(),
                    [&](int c) { return touches(firstCol, lastCol, c); }))
        m_score.changedFrom(first);
    if (!m_fresh)
        return;
    if (int(m_rows.size()) != m_cells->RowCount()) {
        m_fresh = false;
        return;
    }
    const bool counted = touches(firstCol, lastCol, 0) || touches(firstCol, lastCol, 1) || firstCol <= kFirstCounted + 3 && lastCol >= kFirstCounted
                         || std::any_of(kQslColumns.begin(), kQslColumns.end(),
                                        [&](int c) { return touches(firstCol, lastCol, c); });
    if (!counted)
        return;
    for (int r = qMax(first, 1); r <= last && r < m_cells->RowCount(); ++r) {
        count(m_rows[size_t(r)], -1);
        m_rows[size_t(r)] = read(r);
        count(m_rows[size_t(r)], 1);
    }
}

int LogBook::highestSerial()
{
    ensureFresh();
    const int marker = m_cells->RowCount() - 1;
    const std::optional<int> markerSerial = marker >= 1 ? m_rows[size_t(marker)].serial : std::nullopt;
    for (auto it = m_serials.rbegin(); it != m_serials.rend(); ++it) {
        if (markerSerial == it->first && it->second == 1)
            continue;
        return qMax(it->first, 0);
    }
    return 0;
}

TEstadisticasLog LogBook::statistics()
{
    ensureFresh();
    TEstadisticasLog e;
    const int marker = m_cells->RowCount() - 1;
    e.qsos = qMax(marker - 1, 0);
    if (e.qsos == 0)
        return e;
    std::array<int, 4> distinct = m_distinct;
    for (int i = 0; i < 4; ++i)
        if (countOf(i, m_rows[size_t(marker)].cells[size_t(i)]) == 1)
            --distinct[size_t(i)];
    e.dxcc = distinct[0];
    e.continentes = distinct[1];
    e.zonascq = distinct[2];
    e.zonasitu = distinct[3];
    return e;
}

TConfirmados LogBook::confirmed()
{
    ensureFresh();
    return {m_qsl[0], m_qsl[1], m_qsl[2], m_qsl[3]};
}

int LogBook::callsStartingWith(QStringView prefix)
{
    ensureFresh();
    int rows = 0;
    for (auto it = m_calls.lower_bound(prefix); it != m_calls.end() && it->first.startsWith(prefix); ++it)
        rows += it->second.rows;
    return rows;
}

scoring::ScoreSheet LogBook::rescore(const scoring::ScoreSheet &start, const scoring::EntityLookup &lookup,
                                     const scoring::Params &params)
{
    return m_score.rescore(start, *m_cells, lookup, params);
}
