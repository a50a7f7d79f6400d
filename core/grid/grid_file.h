#pragma once
#include "platform/grid_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The grid text file (.grd, .cie): Windows-1252, CR LF, one value per line:
// column count, row count, column count - 1, the widths (-1 hidden), then the
// cells column by column. A cell never holds a line break: column 27 keeps
// its line breaks as backslash-"n", other columns get a blank, and other
// control characters are dropped, so one cell can never shift the others.
// Read, a line ends in CR LF or LF and a CR alone is part of a value (one
// written by another program), unless the first line ends in a CR alone.
QByteArray encodeGridFile(const GridModel &grid, const QList<int> &widths);
QByteArray encodeGridFile(const GridModel::Snapshot &grid, const QList<int> &widths);

// A cell's text as a grid file stores it (line breaks and control characters
// handled as above): what a cell holds when it must read back unchanged.
QString gridCellText(QStringView v, bool keepBreaks);

// The column whose line breaks are kept as backslash-"n".
constexpr int kCommentColumn = 27;
// Largest column count a grid file may declare.
constexpr int kMaxGridFileColumns = 64;

// A decoded grid file: its counts, widths and cells.
struct GridFileData
{
    int cols = 0;
    int rows = 0;
    QList<int> widths;
    GridModel::Snapshot cells;
    QStringView cell(int col, int row) const { return cells.CellView(col, row); }
};

// Largest grid file read: far more than any log book, far less than the
// memory its reading takes.
constexpr qint64 kMaxGridFileBytes = qint64(1) << 30;
// How much of a file's head checkGridFileSize needs to see.
constexpr qint64 kGridFileHeadBytes = 64 * 1024;

// Before a grid file is read whole: false (with the reason) when its size is
// above kMaxGridFileBytes, its head (the first kGridFileHeadBytes) holds no
// valid counts and widths, or the file is too small for the cells they count.
bool checkGridFileSize(qint64 size, const QByteArray &head, QString *error = nullptr);

// False (with the reason) unless the bytes are a whole grid file: 2 to 64
// columns, at least minRows rows, line 3 equal to the columns minus 1, every
// width and cell present with its line break, and nothing but empty lines
// after the last cell.
bool decodeGridFile(const QByteArray &bytes, GridFileData &out, QString *error = nullptr, int minRows = 2);
