#pragma once
#include <QString>

class GridModel;

// What names one QSO while rows are deleted, inserted or sorted: its serial
// (column 0), call (column 1) and Unix time (column 13).
struct RowIdentity
{
    QString serial;
    QString call;
    QString unixTime;
};

RowIdentity rowIdentity(const GridModel &grid, int row);
// The QSO row that holds the identity: `row` when it still does, otherwise
// the first QSO row that does; -1 when none does.
int findRow(const GridModel &grid, const RowIdentity &id, int row);
