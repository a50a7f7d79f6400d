#pragma once
#include <QString>
#include <functional>

// Read access to the log grid's cells, Cells(col, row), for logic that must not
// depend on the grid control itself.
using LogCell = std::function<QString(int col, int row)>;

// A QSO counts as confirmed when its paper QSL (column 15) or its eQSL
// (column 18) was received.
inline bool qsoConfirmado(const LogCell &cell, int row)
{
    return cell(15, row) == u"Y" || cell(18, row) == u"Y";
}
