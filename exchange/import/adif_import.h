#pragma once
#include "exchange/import/import_text.h"

#include <QStringList>
#include <functional>

// The 22 columns of the ADIF preview, in order.
QStringList cabecerasAdif();

struct ResultadoLectura
{
    int total = 0;       // records (or lines) found: the bar's maximum
    QStringList errores; // one text per refused record or line, in file order
};

// One accepted record or line: its preview cells.
using FilaLeida = std::function<void(const QStringList &celdas)>;
// Records or lines read so far, of the total.
using AvanceLectura = std::function<void(int leidos, int total)>;

// Reads the QSO records of an ADIF text: from "<EOH>", or from the start when
// the text begins with "<" (no header), field after field, so that "<", ">",
// ":" and even "<EOR>" inside a value are text. Each accepted record goes to
// `fila`; the first field in error (a length that cannot be read or that stops
// its value inside a tag, a required field absent, an empty CALL) refuses a
// record, and its message is listed.
// The mode is SUBMODE, else MODE (modoDeRegistro with `modos`); a record
// without BAND takes the band of its FREQ.
ResultadoLectura leeAdif(const TextoImportado &t, const QStringList &modos, const FilaLeida &fila,
                         const AvanceLectura &avance = {});
