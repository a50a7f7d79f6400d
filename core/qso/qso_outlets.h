#pragma once
#include "core/grid/row_identity.h"

#include <QByteArray>
#include <QString>
#include <functional>

// PSKReporter blocks of a contact report.
struct PskLocal
{
    QString station_callsign;
    QString my_gridsquare;
    QString programid;
    QString programversion;
    QString my_antenna;
};

struct PskRemoto
{
    QString call;
    QString mode;
    QString freq; // Hz
    QString gridsquare;
};

// Contact boxes of the digital-mode window (its Edit2 to Edit6).
struct ContactoDigital
{
    QString indicativo, nombre, locator, ciudad, pais;
};

// Where the add and the edit window hand over to the LAN sockets, the UDP
// output, the eQSL upload, PSKReporter, the callbooks and the digital-mode
// window. Each of those installs its part; an empty outlet means that part is
// not running (a socket that is not active, a window that is not showing).
struct QsoOutlets
{
    std::function<bool()> rigConectado;                            // TForm13.conectado
    std::function<bool()> servidorLanActivo;                       // ServerSocket1 active
    std::function<void(const QByteArray &)> enviaAEsclavos;        // every connection of ServerSocket1
    std::function<bool()> conectadoAlMaster;                       // ClientSocket1 active and connected
    std::function<bool(const QByteArray &)> enviaAlMaster;         // false when the send failed
    std::function<bool()> activaApi; // ServerSocket2 and IdUDPServer1 on; when that fails both are off and it answers false
    std::function<bool()> udpActivo;                               // IdUDPClient1 active
    std::function<void(const QByteArray &)> enviaUdp;              // one datagram to port 2334
    std::function<void(const RowIdentity &, int row)> subeEqsl;      // TEnviaEqsl of one QSO
    std::function<bool()> digitalVisible;                          // TForm11 showing
    std::function<bool()> pskReporterActivo;                       // TForm11.CheckBox1 ticked
    std::function<void(const PskRemoto &, const PskLocal &, int flags)> ReporterSeenCallsign;
    std::function<ContactoDigital()> contactoDigital;
    std::function<void()> limpiaContactoDigital;                   // TForm11.Edit2 to Edit7 emptied
    std::function<void(const RowIdentity &, int row)> datosRemotos;  // TDameDatosRemotos of one QSO
    std::function<void()> descargarInfo;                           // "Descargar Info" of the edit window
};

QsoOutlets &qsoOutlets();

// Calls an outlet that answers yes or no; an absent one answers no.
inline bool consulta(const std::function<bool()> &f)
{
    return f && f();
}
