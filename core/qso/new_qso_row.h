#pragma once
#include "core/geo/prefix_table.h"
#include "platform/grid_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>


// What one "Añadir QSO" takes, captured when the add is requested: the entry
// panel, the pending record fields and the digital-mode contact boxes.
struct QsoEntrada
{
    QString indicativo;
    QString fecha;    // "yyyy/mm/dd", the row's own date
    QString hora;     // "hh:nn", the row's own time
    QDateTime momento; // the same date and time, UTC
    QString banda;
    QString modo;
    QString operador;
    QString frecuencia; // as typed, or received as the log keeps it (frecuenciaDeRegistro)
    bool frecuenciaRegistro = false; // received: never the box's
    QString enviado;    // sent report box
    QString recibido;   // received report box
    QString enviadoRegistro;  // sent report of a received record (taken as it is)
    QString recibidoRegistro; // received report of a received record
    bool conIntercambio = false; // exchange box enabled
    QString intercambioRecibido; // exchange box, padded
    QString locator;
    QString comentario;
    bool desdeDigital = false;
    bool paraPeer = false; // requested while a peer's message was carried out: never sent back
    QString nombre, ciudad, pais;
};

// Highest numeric serial among the QSO rows; 0 when there is none.
int serialMasAlto(const GridModel &grid);
int serialMasAlto(const GridModel::Snapshot &grid);
// Five digits with leading zeros ("00042").
QString textoSerial(int serial);
// A whole number of one or two digits padded to three ("7" -> "007"); other text unchanged.
QString rellenaIntercambio(const QString &texto);
// The exchange this station sends: the QSO's serial for "numeral", else the log book's text.
QString intercambioEnviado(const QString &intercambio, int serial);

// The 30 cells of the new QSO row.
QStringList filaNueva(const QsoEntrada &e, int serial, const QString &intercambio, const datosindi &d);
