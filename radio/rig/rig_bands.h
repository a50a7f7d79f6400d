#pragma once
#include <QString>
#include <array>

// One band of the rig panel: the range the poll recognises with its scale
// texts, the scale a band button sets, and the frequency that button tunes to.
struct BandaRig
{
    const char *banda;
    qint64 desde, hasta;          // poll range, both ends included
    const char *max, *min;        // scale texts the poll writes
    qint64 botonDesde, botonHasta; // scale edges a band button sets
    const char *botonMax, *botonMin;
    qint64 recordada;             // remembered frequency at start
    bool recuerdaArrastre;        // a marker release stores the frequency
};

constexpr int kBandasRig = 14;
// In the order the poll tests them.
const std::array<BandaRig, kBandasRig> &bandasRig();
// The first row whose poll range holds hz; -1 when none does.
int filaDeFrecuencia(qint64 hz);
// The row of a band name; -1 when none.
int filaDeBanda(const QString &banda);

// Left edge of the marker for hz on a scale from inferior to superior (pixels
// 8 to 424 span the scale; not clamped). Halves round to even.
int posicionMarcador(qint64 hz, qint64 inferior, qint64 superior);
// The frequency at a marker's left edge.
qint64 frecuenciaDeMarcador(int left, qint64 inferior, qint64 superior);

// hz in kHz with three decimals ("7150.000").
QString textoKHz(qint64 hz);
// What the main frequency box shows for the rig on a band (or "OUT"): MHz
// with the point placed by the band, and plain MHz outside every band
// ("7.500" for 7 500 000 Hz, "0" for 0 Hz).
QString frecuenciaPrincipal(const QString &banda, qint64 hz);
// The mode text of a mode bit.
QString RigModeToText(int modo);
