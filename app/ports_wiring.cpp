#include "app/main_window.h"

#include "core/qso/qso_outlets.h"
#include "exchange/ports/program_ports.h"
#include "exchange/ports/received_texts.h"
#include "exchange/ports/udp_output.h"
#include "platform/guard.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QTimer>

void TForm1::connectPorts()
{
    puertos = new ProgramPorts({PermitirQSOExterno1, EnviaUDP1, StatusBar1,
                                [this](bool on) {
                                    if (on)
                                        MensajeTray(TrayIcon2, "KJZDesktop (conexiones)",
                                                    "API activado, ahora puede recibir datos desde un software externo...");
                                    else
                                        MensajeTray(TrayIcon1, "KJZDesktop (conexiones)", "API desactivado...");
                                    Timer3->start();
                                }},
                               this);
    ServerSocket2 = puertos->api();
    IdUDPServer1 = puertos->udpInput();
    IdUDPClient1 = puertos->udpOutput();
    onEvent(PermitirQSOExterno1, &QAction::triggered, this, [this] { PermitirQSOExterno1Click(); });
    onEvent(EnviaUDP1, &QAction::triggered, this, [this] { EnvaUDP23341Click(); });
    onEvent(this, &TForm1::closingConfirmed, this, [this] {
        cierraApi();
        IdUDPClient1->close();
    });
    ReceivedTexts::setCarrier([this](ReceivedTexts::Kind kind, const QString &texto, int origen) {
        switch (kind) {
        case ReceivedTexts::Kind::Command:
            ProcesarQSODesdeCadenaTCP_External(texto);
            break;
        case ReceivedTexts::Kind::Record:
            ProcesarQSODesdeCadenaUDP(texto);
            break;
        case ReceivedTexts::Kind::FromSlave:
            ProcesarQSORecibidoDesdeEsclavoEnMaster(texto, origen);
            break;
        case ReceivedTexts::Kind::FromMaster:
            ProcesarQSORecibidoDesdeMaster(texto);
            break;
        }
    });
    QsoOutlets &out = qsoOutlets();
    out.activaApi = [this] { return abreApi(); };
    out.udpActivo = [this] { return IdUDPClient1->active(); };
    out.enviaUdp = [this](const QByteArray &d) { IdUDPClient1->send(d); };
}

bool TForm1::abreApi()
{
    return puertos->openApi();
}

void TForm1::cierraApi()
{
    puertos->closeApi();
}

void TForm1::PermitirQSOExterno1Click()
{
    puertos->apiClicked();
}

void TForm1::EnvaUDP23341Click()
{
    puertos->udpOutputClicked();
}

void TForm1::IdUDPServer1UDPRead(const QByteArray &datagrama)
{
    ProgramPorts::datagramRead(datagrama);
}

void TForm1::ServerSocket2ClientRead(const QString &mensaje)
{
    ProgramPorts::messageRead(mensaje);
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
