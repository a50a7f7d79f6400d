#pragma once
#include <QString>
#include <QStringList>

// The LOG message that tells LAN peers about a new QSO, built from the new row
// (30 cells) and the reports and exchange that went into it.
QString mensajeLog(const QStringList &fila, const QString &rstEnviado, const QString &rstRecibido,
                   const QString &intercambioRecibido);
// The UDP 2334 record of a new QSO, built from the new row.
QString registroUdp(const QStringList &fila);
// The EDITAR message for an edited row (30 cells) at grid index este.
QString mensajeEditar(const QStringList &fila, int este);
// The DIPLOMA message carrying every award name.
QString mensajeDiploma(const QStringList &diplomas);
// The cells a LOG (edicion false) or EDITAR message carries, turned into the
// text every peer's interpreter stores from it, so the sender keeps the same.
void celdasCompartidas(QStringList &fila, bool edicion);
