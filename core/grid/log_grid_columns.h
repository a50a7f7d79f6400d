#pragma once

class TStringGrid;

// Widens each shown column that is narrower than this row's cell to the width
// the column fitting gives that cell; hidden and zero-width columns stay so.
void ajustaColumnasAFila(TStringGrid *grid, int row);
