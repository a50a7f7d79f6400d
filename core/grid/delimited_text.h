#pragma once
#include <QString>
#include <QStringList>

// Clears the list and fills it with the pieces of the text between the
// delimiters: blanks and quotes are ordinary characters, empty pieces count,
// and an empty text gives no piece.
void PartirDelimitado(QChar Delimitador, const QString &Str, QStringList &ListaDeCadenas);
