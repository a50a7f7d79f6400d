/*
 * Holds the fixed tables of the digital-mode window: each mode's modem code, log mode, rig
 * sideband, speed list and scanner bucket. It also holds the speed items, the gauge value of the
 * modem's signal reading, and the text for modem error numbers.
 */
#include "radio/digital/digital_modes.h"

#include "radio/modem/audio_backend.h"
#include "radio/omnirig/rig_bits.h"

const std::array<ModoDigital, kModosDigitales> &modosDigitales()
{
    // Rows are looked up by CBMode's current index, so their order must match the combo box items.
    // Columns: item text, modem mode code, log mode, sideband bit, speed list, preselected speed
    // index, bucket width.
    static const std::array<ModoDigital, kModosDigitales> modos{{
        {"BPSK - Standard bpsk", 4, "PSK", 0, ListaPsk, 2, 100},
        {"RTTY/L- RTTY BAUDOT (LSB)", 5, "RTTY", RigBit::LSB, ListaRtty, 0, 300},
        {"RTTY/U - RTTY BAUDOT (USB)", 6, "RTTY", RigBit::USB, ListaRtty, 0, 0},
        {"MFSK/L - MFSK (LSB)", 7, "PSK", RigBit::LSB, ListaMfsk, 5, 0},
        {"MFSK/U - MFSK (USB)", 8, "PSK", RigBit::USB, ListaMfsk, 5, 0},
        {"QPSK/L - Standard qpsk (LSB)", 9, "PSK", RigBit::LSB, ListaPsk, 2, 0},
        {"QPSK/U -Standard qpsk (USB)", 10, "PSK", RigBit::USB, ListaPsk, 2, 0},
        {"GMSK - MBCS experiment (HF)", 0, "PSK", 0, ListaPsk, 2, 0},
        {"FSK - MBCS experiment (V/UHF)", 1, "PSK", 0, ListaPsk, 2, 0},
        {"FSK/W - MBCS experiment (V/UHF, satellite)", 2, "PSK", 0, ListaPsk, 2, 0},
        {"BPSK - MBCS experiment (HF)", 3, "PSK", 0, ListaPsk, 2, 0},
    }};
    return modos;
}

QStringList velocidades(int lista)
{
    switch (lista) {
    case ListaRtty:
        return {"45.45", "75", "110"};
    case ListaMfsk:
        return {"3.9063", "7.8125", "10.767", "15.625", "21.533", "31.25", "32", "62.5"};
    default:
        // Every list other than RTTY and MFSK gets the PSK speeds.
        return {"15.625", "20", "31.25", "62.5", "93.75", "125", "250"};
    }
}

QString modoLogDeIndice(int indice)
{
    // An index outside the table, such as -1 with no selection, gives "PSK".
    if (indice < 0 || indice >= kModosDigitales)
        return QStringLiteral("PSK");
    return QString::fromLatin1(modosDigitales()[indice].modoLog);
}

int valorSenal(int wSN)
{
    // Low byte 30 becomes 4. Low byte 0xF0 is -16 as signed and falls outside 0 to 37, so -16 is
    // shown.
    const int s = static_cast<signed char>(wSN & 0xFF);
    return s >= 0 && s <= 37 ? s - 26 : s;
}

QString lineaErrorModem(int codigo)
{
    using namespace kjz::modem;
    QString texto;
    switch (codigo) {
    case ErrNoInputDevice:
        texto = "No hay dispositivo de entrada de sonido";
        break;
    case ErrNoOutputDevice:
        texto = "No hay dispositivo de salida de sonido";
        break;
    case ErrAudioFailed:
        texto = "La tarjeta de sonido no arranca o se ha detenido";
        break;
    case ErrCannotTransmit:
        texto = "No se puede transmitir con el módem apagado";
        break;
    case ErrBadValue:
        texto = "Valor fuera de rango para el módem";
        break;
    case ErrBadCharset:
        texto = "Juego de caracteres no disponible";
        break;
    default:
        texto = "Error del módem";
    }
    // Code 5, if unknown, gives "5  Error del módem".
    return QString::number(codigo) + "  " + texto;
}
