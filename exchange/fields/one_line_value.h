#pragma once
#include <QString>
#include <QStringView>

// A value as a grid cell holds it: the grid file keeps one cell per line, so
// line breaks (CR LF, CR or LF) become a blank, or in a comment the cell's own
// line break (backslash and "n"), and other control characters go.
QString unaLinea(QStringView valor, bool comentario);

// A value received from another program or station: on one line as above and
// without blanks or line breaks around it (what is left of a cut or padded field).
QString valorRecibido(QStringView valor, bool comentario);
