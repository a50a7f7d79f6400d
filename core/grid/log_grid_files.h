#pragma once
#include "core/grid/grid_file.h"

#include <QString>

class TStringGrid;

// Reads a grid file whole on a thread of its own, once the saves of it already
// started have ended; the window paints meanwhile, and keys, clicks and
// received texts wait for the reading. False with the reason when the file
// cannot be read; a file that is not a grid file also shows "Este log contiene
// errores...".
bool readLogGridFile(const QString &fileName, GridFileData &data, QString *error = nullptr);

// Puts what was read into the grid: sizes, every cell inside them, one fixed
// row and the widths. The rows are shared with data, not copied.
void putGridFile(TStringGrid *grid, const GridFileData &data);
