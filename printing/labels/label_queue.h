#pragma once
#include "platform/grid_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The label queue: 10 columns ("Impr.", "Para", "Vía", "Fecha", "UTC",
// "Banda", "Modo", "RST", "QSL", "Estación"), one row per QSO and always one
// empty row at the end.
constexpr int kQueueColumns = 10;

// Which queue rows get the operator (log column 12) in column 9.
enum class OperatorFill { None, Always, PseOnly };

// Log row r as a queue row marked "SI": "TNX" when its QSL was received, else "PSE".
QStringList queueRow(const GridModel::Snapshot &log, int r, OperatorFill fill);

struct CallCount
{
    QString call;
    int count = 0;
};
// One entry per callsign (calls differing only in case share the first
// spelling seen) of every queue row whose column 0 is not empty, with its
// number of rows, sorted by callsign without regard to case.
std::vector<CallCount> callList(const GridModel &queue);

struct LabelGroup
{
    QString call;
    QList<int> rows;
};
// The "SI" rows grouped into labels of at most perLabel QSOs of one callsign:
// a row joins the most recently started label of its call unless that one is
// full. Labels come newest first.
std::vector<LabelGroup> groupLabels(const GridModel &queue, int perLabel);

// Queue files (.cie): the grid text file with 10 columns. On failure the
// grid is left as it was and error tells why.
bool loadQueueFile(const QString &path, GridModel *grid, QString *error);
bool saveQueueFile(const QString &path, const GridModel &grid, const QList<int> &widths, QString *error);
