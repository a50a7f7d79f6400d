#pragma once
class GridModel;

// Sorts rows first..last by one column, comparing texts as the log does:
// locale-aware and without regard to case, so numbers compare as text ("14"
// before "5"). Rows with equal keys keep their order. With dateKey the key is
// the date of column 3 and the time of column 2 without their separators.
void sortGridRows(GridModel &grid, int column, int first, int last, bool ascending, bool dateKey = false);
// Rows from the first non-fixed row to RowCount-2 (the marker row stays last);
// column 3 sorts by date and time.
void sortGrid(GridModel &grid, int column, bool ascending);
