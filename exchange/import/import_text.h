#pragma once
#include "exchange/fields/adif_field_reader.h"

#include <QByteArray>
#include <QString>

struct TextoImportado
{
    QString texto;
    AdifEncoding codificacion = AdifEncoding::Windows1252;
};

// A byte-order mark decides; without one, bytes that are valid UTF-8 and hold
// other than ASCII are UTF-8 (most files written today), anything else Windows-1252.
TextoImportado decodificaImportacion(const QByteArray &bytes);

// The whole file; false with the reason when it cannot be read.
bool leeFicheroImportacion(const QString &ruta, QByteArray &bytes, QString &error);
