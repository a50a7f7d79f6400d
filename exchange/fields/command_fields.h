#pragma once
#include <QString>

// One ADIF-style field as the command messages write it: "<", the name, ":",
// the length of the value, ">", the value and one blank.
QString adifField(const QString &tipo, const QString &dato);

// The message that tells LAN peers that grid row `fila` was deleted.
QString eliminarMessage(int fila);
