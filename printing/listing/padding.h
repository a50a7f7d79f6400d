#pragma once
#include <QString>

// A fixed-width field: a text of at most width characters is followed by
// width - length + 1 blanks; a longer one is left whole, without a blank.
QString RellenaEspacios(const QString &text, int width);
