#pragma once
#include <QString>
#include <QStringList>

#include <array>

// One row of the mode list of the digital-mode window.
struct ModoDigital
{
    const char *texto;  // item of CBMode
    int wMode;          // the modem's mode code
    const char *modoLog; // mode written into the main mode selector
    int banda;          // rig sideband bit, 0 none
    int lista;          // speed list (ListaVelocidades)
    int preseleccion;   // speed preselected in that list
    int cubeta;         // scanner bucket width in Hz, 0 leaves it as it was
};

enum ListaVelocidades { ListaPsk, ListaRtty, ListaMfsk };

constexpr int kModosDigitales = 11;
const std::array<ModoDigital, kModosDigitales> &modosDigitales();
// Items of a speed list, in baud.
QStringList velocidades(int lista);
// The log mode of a mode list item: "RTTY" for the two RTTY items, "PSK" for every other one.
QString modoLogDeIndice(int indice);

// What the gauge shows for the modem's signal reading: its low byte taken as
// signed; 0 to 37 stand for -26 to 11 dB, anything else is shown as it is.
int valorSenal(int wSN);

// The line a modem error number leaves in the receive box.
QString lineaErrorModem(int codigo);
