#pragma once
#include "platform/grid_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// The grid text file (.grd, .cie): Windows-1252, CR LF, one value per line:
// column count, row count, column count - 1, the widths (-1 hidden), then the
// cells column by column. A cell never holds a line break: column 27 keeps
// its line breaks as backslash-"n", other columns get a blank, and other
// control characters are dropped, so one cell can never shift the others.
QByteArray encodeGridFile(const GridModel &grid, const QList<int> &widths);
QByteArray encodeGridFile(const GridModel::Snapshot &grid, const QList<int> &widths);

// The column whose line breaks are kept as backslash-"n".
constexpr int kCommentColumn = 27;
// Largest column count a grid file may declare.
constexpr int kMaxGridFileColumns = 64;

// A decoded grid file: the text of the file and where each cell lies in it.
struct GridFileData
{
    int cols = 0;
    int rows = 0;
    QList<int> widths;
    QStringView cell(int col, int row) const;

    QString text;
    std::vector<quint32> cellStart; // column-major, cols * rows entries
    std::vector<quint32> cellEnd;
};

// False (with the reason) unless the bytes are a whole grid file: 2 to 64
// columns, at least minRows rows, line 3 equal to the columns minus 1, and
// every width and cell present with its line break.
bool decodeGridFile(const QByteArray &bytes, GridFileData &out, QString *error = nullptr, int minRows = 2);
