#include "exchange/ports/program_ports.h"

#include "exchange/ports/api_server.h"
#include "exchange/ports/datagram_text.h"
#include "exchange/ports/port_access.h"
#include "exchange/ports/received_texts.h"
#include "exchange/ports/udp_input.h"
#include "exchange/ports/udp_output.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QHostAddress>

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

ProgramPorts::ProgramPorts(Controls controls, QObject *parent)
    : QObject(parent), m_controls(std::move(controls))
{
    TStatusBar *status = m_controls.status;
    m_api = new ApiServer(&ProgramPorts::messageRead, [status](const QString &text) { status->SetPanel(5, text); },
                          this);
    m_udpInput = new UdpInput(&ProgramPorts::datagramRead, this);
    m_udpOutput = new UdpOutput(this);
}

bool ProgramPorts::openApi()
{
    if (m_api->isOpen() && m_udpInput->isOpen())
        return true;
    const PortAccess access = readPortAccess(readSetting(kListenAddressKey), readSetting(kAllowedSendersKey));
    if (access.error.isEmpty() && m_api->open(access, apiPort()) && m_udpInput->open(access, udpInputPort()))
        return true;
    closeApi();
    return false;
}

void ProgramPorts::closeApi()
{
    m_api->close();
    m_udpInput->close();
}

void ProgramPorts::apiClicked()
{
    if (m_controls.api->isChecked()) {
        if (!openApi()) {
            Dialogs::showMessage(kApiFailure);
            m_controls.status->SetPanel(4, "API Desactivado");
            m_controls.api->setChecked(false);
            return;
        }
        m_controls.status->SetPanel(4, "API Escuchando");
        m_controls.apiNotice(true);
        writeSetting("QSOExterno", "TRUE");
    } else {
        closeApi();
        m_controls.status->SetPanel(4, "API Desactivado");
        m_controls.apiNotice(false);
        writeSetting("QSOExterno", "FALSE");
    }
}

void ProgramPorts::udpOutputClicked()
{
    if (!m_controls.udpOutput->isChecked()) {
        m_udpOutput->close();
        m_controls.status->SetPanel(3, QString());
        return;
    }
    QString destino = readSetting(kUdpOutputHostKey).trimmed();
    if (destino.isEmpty())
        destino = kUdpOutputHostDefault;
    if (!m_udpOutput->open(QHostAddress(destino), udpOutputPort())) {
        m_controls.udpOutput->setChecked(false);
        m_controls.status->SetPanel(3, QString());
        Dialogs::showMessage(QString::fromUtf8("No se puede activar el envío UDP: la dirección de destino \"")
                             + destino + QString::fromUtf8("\" no es válida (no se envía a direcciones de difusión)."));
        return;
    }
    m_controls.status->SetPanel(3, QString::fromUtf8("Envío UDP Activo"));
}

void ProgramPorts::datagramRead(const QByteArray &datagram)
{
    const QString texto = decodeDatagram(datagram);
    QMetaObject::invokeMethod(
        qApp, [texto] { ReceivedTexts::add(ReceivedTexts::Kind::Record, texto); }, Qt::QueuedConnection);
}

void ProgramPorts::messageRead(const QString &message)
{
    ReceivedTexts::add(ReceivedTexts::Kind::Command, message);
}
