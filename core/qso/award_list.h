#pragma once
#include <QString>
#include <QStringList>

// The award names of diplomas.kjz in the program folder, one per line.
QStringList leeDiplomas();
// Replaces the file with these names; false (and the reason) when it cannot be written.
bool guardaDiplomas(const QStringList &nombres, QString *error = nullptr);
// Sorted without regard to letter case.
void ordenaSinMayusculas(QStringList &nombres);

// Column 28: every award reference followed by "+".
QString referenciasACelda(const QStringList &referencias);
