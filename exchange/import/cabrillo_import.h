#pragma once
#include "exchange/import/adif_import.h"

// The 9 columns of the Cabrillo preview, in order.
QStringList cabecerasCabrillo();

// The band of a Cabrillo frequency field (blanks removed): the fixed texts,
// those this program's export writes included, then a number of kHz by the
// band plan; any other text stays as it is (designators such as "222" or "LIGHT").
QString bandaCabrillo(const QString &frecuencia);

// Reads the "QSO:" lines of a Cabrillo text (upper-cased) by their blank-separated
// parts: frequency, mode, date, time, then own call, sent report and exchange,
// worked call, received report and exchange, and perhaps a transmitter number.
// A line whose parts do not split in two equal halves is read at the fixed
// columns of the classic layout. A line that neither way gives a call, a real
// date and a real time is left out and listed. The total counts "QSO:" lines.
ResultadoLectura leeCabrillo(const TextoImportado &t, const FilaLeida &fila, const AvanceLectura &avance = {});
