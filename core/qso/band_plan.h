#pragma once
#include <QString>

// The three-line message shown for a frequency outside every band.
QString mensajeFrecuenciaFueraDeBanda();

// The first band whose range (MHz, both ends included) holds the frequency;
// empty when none does. "9CM", "33CM" and "1,25M" are possible answers.
QString bandaDeFrecuencia(double mhz);

// The frequency the band selector puts into the frequency box; empty for the
// bands that have none (the box then keeps its text).
QString frecuenciaPorDefecto(const QString &banda);

// The report both report boxes take when this mode is chosen.
QString informePorModo(const QString &modo);

// Digits before the point of the band's frequencies in MHz; 0 for a band
// outside the list (compared in upper case).
int digitosMHz(const QString &banda);

// The frequency in MHz for ADIF: the digits of the text with the point placed
// after as many digits as the band's frequencies have in MHz ("7074" on 40M
// gives "7.074", "14.074" on 20M stays).
QString FormatRigFrequency(const QString &banda, const QString &frecuencia);

// A frequency text that may be whole kHz (presets, memories, the cluster)
// normalised to MHz for the band: the text when it reads as a number, the
// point placed for the band; empty otherwise.
QString frecuenciaRecibida(const QString &banda, const QString &frecuencia);
// The same for the frequency box: commas removed and at most 8 characters.
QString frecuenciaDeColumna(const QString &banda, const QString &frecuencia);
