#include "app/main_window.h"

#include "core/qso/qso_outlets.h"
#include "exchange/ports/api_server.h"
#include "exchange/ports/datagram_text.h"
#include "exchange/ports/port_access.h"
#include "exchange/ports/received_texts.h"
#include "exchange/ports/udp_input.h"
#include "exchange/ports/udp_output.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

namespace {
// The tests move the fixed ports through these variables.
quint16 udpInputPort()
{
    return portFromEnvironment("KJZ_PORT_UDP_IN", 2333);
}
quint16 apiPort()
{
    return portFromEnvironment("KJZ_PORT_API", 52001);
}
quint16 udpOutputPort()
{
    return portFromEnvironment("KJZ_PORT_UDP_OUT", 2334);
}

const char *const kApiFailure = "No se puede activar el sistema API para interactuar con otros programas (JTDX, "
                                "WSJTD, etc...). Compruebe que el firewall no este bloqueando el KJZDestop.";
} // namespace

void TForm1::connectPorts()
{
    ServerSocket2 = new ApiServer([this](const QString &m) { ServerSocket2ClientRead(m); },
                                  [this](const QString &status) { StatusBar1->SetPanel(5, status); }, this);
    IdUDPServer1 = new UdpInput([this](const QByteArray &d) { IdUDPServer1UDPRead(d); }, this);
    IdUDPClient1 = new UdpOutput(this);
    onEvent(PermitirQSOExterno1, &QAction::triggered, this, [this] { PermitirQSOExterno1Click(); });
    onEvent(EnviaUDP1, &QAction::triggered, this, [this] { EnvaUDP23341Click(); });
    onEvent(this, &TForm1::closingConfirmed, this, [this] {
        cierraApi();
        IdUDPClient1->close();
    });
    QsoOutlets &out = qsoOutlets();
    out.activaApi = [this] { return abreApi(); };
    out.udpActivo = [this] { return IdUDPClient1->active(); };
    out.enviaUdp = [this](const QByteArray &d) { IdUDPClient1->send(d); };
}

bool TForm1::abreApi()
{
    if (ServerSocket2->isOpen() && IdUDPServer1->isOpen())
        return true;
    const QString ini = programPath("config.ini");
    const PortAccess access = readPortAccess(leekey(ini, kListenAddressKey), leekey(ini, kAllowedSendersKey));
    if (access.error.isEmpty() && ServerSocket2->open(access, apiPort())
        && IdUDPServer1->open(access, udpInputPort()))
        return true;
    cierraApi();
    return false;
}

void TForm1::cierraApi()
{
    ServerSocket2->close();
    IdUDPServer1->close();
}

void TForm1::PermitirQSOExterno1Click()
{
    const QString ini = programPath("config.ini");
    if (PermitirQSOExterno1->isChecked()) {
        if (!abreApi()) {
            Dialogs::showMessage(kApiFailure);
            StatusBar1->SetPanel(4, "API Desactivado");
            PermitirQSOExterno1->setChecked(false);
            return;
        }
        StatusBar1->SetPanel(4, "API Escuchando");
        MensajeTray(TrayIcon2, "KJZDesktop (conexiones)",
                    "API activado, ahora puede recibir datos desde un software externo...");
        Timer3->start();
        grabakey(ini, "QSOExterno", "TRUE");
    } else {
        cierraApi();
        StatusBar1->SetPanel(4, "API Desactivado");
        MensajeTray(TrayIcon1, "KJZDesktop (conexiones)", "API desactivado...");
        Timer3->start();
        grabakey(ini, "QSOExterno", "FALSE");
    }
}

void TForm1::EnvaUDP23341Click()
{
    if (!EnviaUDP1->isChecked()) {
        IdUDPClient1->close();
        StatusBar1->SetPanel(3, QString());
        return;
    }
    QString destino = leekey(programPath("config.ini"), kUdpOutputHostKey).trimmed();
    if (destino.isEmpty())
        destino = kUdpOutputHostDefault;
    if (!IdUDPClient1->open(QHostAddress(destino), udpOutputPort())) {
        EnviaUDP1->setChecked(false);
        StatusBar1->SetPanel(3, QString());
        Dialogs::showMessage(QString::fromUtf8("No se puede activar el envío UDP: la dirección de destino \"")
                             + destino + QString::fromUtf8("\" no es válida (no se envía a direcciones de difusión)."));
        return;
    }
    StatusBar1->SetPanel(3, QString::fromUtf8("Envío UDP Activo"));
}

void TForm1::IdUDPServer1UDPRead(const QByteArray &datagrama)
{
    const QString texto = decodeDatagram(datagrama);
    QMetaObject::invokeMethod(
        qApp, [texto] { ReceivedTexts::add(ReceivedTexts::Kind::Record, texto); }, Qt::QueuedConnection);
}

void TForm1::ServerSocket2ClientRead(const QString &mensaje)
{
    ReceivedTexts::add(ReceivedTexts::Kind::Command, mensaje);
}

void TForm1::vaciaPendientes()
{
    for (QString *campo : {&bandasocket, &freqsocket, &modosocket, &fechasocket, &horasocket, &enviadasocket,
                           &recibidasocket, &operadorsocket, &gridsquare, &comment})
        campo->clear();
    rstEnviadoSocket = false;
    rstRecibidoSocket = false;
    freqRegistroSocket = false;
}
