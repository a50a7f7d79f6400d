#pragma once
#include "core/grid/log_statistics.h"
#include "core/grid/open_log_file.h"
#include "core/logbook/score_keeper.h"

#include <QMetaObject>
#include <functional>
#include <map>
#include <memory_resource>
#include <unordered_map>
#include <vector>

class GridModel;
class TStringGrid;

// A serial cell read as a whole number; no value when it is not one.
std::optional<int> serialOfCell(QStringView cell);

// The open log book: the log grid's cells, the saving of its file (rutagrd),
// and the data beside the cells: the highest serial, the statistics panel's
// counts and the contest score, kept up to date as rows are added, edited and
// deleted. A bulk change of the cells (a load, a clearing, a sort) makes them
// count the whole log again when next asked.
class LogBook
{
public:
    explicit LogBook(GridModel *cells);
    // Over the log grid, whose column widths its file keeps; status shows a
    // failed save's short text (status panel 5).
    LogBook(TStringGrid *grid, std::function<void(const QString &)> status);
    ~LogBook();
    LogBook(const LogBook &) = delete;
    LogBook &operator=(const LogBook &) = delete;

    GridModel &cells() const { return *m_cells; }
    // The log grid (its selected row); null for cells without a grid.
    TStringGrid *grid() const { return m_grid; }

    // Writes the grid to its file, replacing it atomically, after every earlier
    // save of that file; false (told) on failure, false and nothing written for an empty path.
    bool save(TStringGrid *grid, const QString &fileName);
    // The log grid to the open log book's file.
    bool save();
    // The same in the background (Tguardando): returns at once.
    void saveLater();
    // Appends the rows after the last QSO in one step and saves the log at
    // once; when that fails the log is put back as it was, the failure is told
    // and false returned (also for no rows: the import failed before).
    bool appendRows(const GridModel *filas);
    // A finished save: a failure goes to status panel 5 and, once per run of failures, a message.
    void saveResult(const QString &path, bool ok, const QString &error);
    // Highest numeric serial among the QSO rows; 0 when there is none.
    int highestSerial();
    // The same figures as EstadisticasLog and cuentaConfirmados.
    TEstadisticasLog statistics();
    TConfirmados confirmed();
    // The statistics panel shows the confirmed counts again (after QSL marks changed).
    void showConfirmed() const
    {
        if (m_showConfirmed)
            m_showConfirmed();
    }
    void onShowConfirmed(std::function<void()> show) { m_showConfirmed = std::move(show); }
    // Rows (header excepted, marker row included) whose call, column 1, begins with `prefix`, exact case.
    int callsStartingWith(QStringView prefix);
    // The full rescoring of the log from the score sheet `start`.
    scoring::ScoreSheet rescore(const scoring::ScoreSheet &start, const scoring::EntityLookup &lookup,
                                const scoring::Params &params);

private:
    // A call's number of rows; the call's text when it came after the whole log was indexed.
    struct CallRows
    {
        int rows = 0;
        QString text;
    };
    // Every row's call, in the order that keeps a prefix's calls together. The keys of the
    // calls indexed with the whole log point into one text, m_callTexts.
    using CallIndex = std::pmr::map<QStringView, CallRows>;

    // A statistics cell without regard to case: a short key, or the id of a longer text.
    struct CellKey
    {
        quint64 key = 0;
        bool isLong = false;
    };
    struct Figures
    {
        std::optional<int> serial;
        std::array<CellKey, 4> cells;
        quint8 qsl = 0; // bits: paper sent, paper received, eQSL sent, eQSL received
        CallIndex::iterator call; // this row's entry in m_calls
    };

    void rowsInserted(int first, int last);
    void rowsRemoving(int first, int last);
    void rowsChanged(int first, int last, int firstCol, int lastCol);
    void stale();
    void ensureFresh();
    Figures read(int row);
    Figures readUncalled(int row);
    void count(const Figures &f, int delta);
    void countUncalled(const Figures &f, int delta);
    void indexAllCalls();
    int &countOf(int column, const CellKey &key);

    GridModel *m_cells;
    TStringGrid *m_grid = nullptr;
    std::function<void(const QString &)> m_status;
    bool m_saveFailing = false; // one message per run of failed saves
    std::function<void()> m_showConfirmed;
    QList<QMetaObject::Connection> m_connections;
    bool m_fresh = false;
    std::vector<Figures> m_rows; // one per grid row; row 0, the header, is not counted
    // Counted over rows 1 up to the marker row; the marker row is taken out when asked.
    std::map<int, int> m_serials;
    std::array<std::unordered_map<quint64, int>, 4> m_short;
    std::array<std::unordered_map<quint64, int>, 4> m_long;
    std::array<int, 4> m_distinct{};
    std::array<int, 4> m_qsl{};
    QHash<QString, quint64> m_longIds;
    QString m_callTexts;
    std::pmr::unsynchronized_pool_resource m_callNodes;
    CallIndex m_calls{&m_callNodes};
    scoring::ScoreKeeper m_score;
};
