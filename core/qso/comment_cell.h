#pragma once
#include <QString>

// Column 27 holds a comment on one line: each line break (CR LF, CR or LF) is
// stored as the two characters backslash and "n".
QString comentarioACelda(const QString &texto);
// Back to lines, as the comment memo shows them.
QString celdaAComentario(const QString &celda);
// A comment cell as LAN peers keep it: upper-cased as their interpreter reads
// every message, the line-break markers still "\n".
QString comentarioCompartido(const QString &celda);
