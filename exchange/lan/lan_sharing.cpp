#include "exchange/lan/lan_sharing.h"

#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "core/qso/qso_outlets.h"
#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_client.h"
#include "exchange/lan/lan_files.h"
#include "exchange/lan/lan_ports.h"
#include "exchange/lan/lan_server.h"
#include "exchange/lan/log_download.h"
#include "exchange/lan/master_address_window.h"
#include "exchange/ports/port_access.h"
#include "exchange/ports/received_texts.h"
#include "platform/dialogs.h"
#include "platform/ftp_server/ftp_server.h"
#include "platform/net/network_routines.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/status_bar.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QEventLoop>
#include <QLineEdit>
#include <QThread>
#include <QWidget>

namespace {

QString ipPanel(int count)
{
    return "IP: " + dameiplocal() + " (" + QString::number(count) + ")";
}

QHostAddress plainAddress(const QHostAddress &address)
{
    bool v4 = false;
    if (const quint32 ip4 = address.toIPv4Address(&v4); v4)
        return QHostAddress(ip4);
    return address;
}

} // namespace

LanSharing::LanSharing(Window window, QObject *parent) : QObject(parent), m_window(std::move(window))
{
    LanServer::Events se;
    se.gate = [this](const QHostAddress &a) {
        const PortAccess access = readPortAccess(QString(), readSetting(kLanAllowedSlavesKey));
        const QHostAddress peer = plainAddress(a);
        // Only stations that logged in to the file server since this one became master.
        if (!m_admitted.contains(peer))
            return false;
        return access.allowed.isEmpty() || access.allowed.contains(peer);
    };
    se.connected = [this](int, const QString &a) { slaveConnected(a); };
    se.disconnected = [this](int, const QString &a) { slaveDisconnected(a); };
    se.error = [this](int, const QString &a, int code) { slaveError(a, code); };
    se.message = [](int id, const QString &, const QString &m) {
        ReceivedTexts::add(ReceivedTexts::Kind::FromSlave, m, id);
    };
    m_server = new LanServer(std::move(se), this);

    LanClient::Events ce;
    ce.connected = [this] { masterConnected(); };
    ce.disconnected = [this] { masterDisconnected(); };
    ce.error = [this](int code) { masterError(code); };
    ce.message = [](const QString &m) { ReceivedTexts::add(ReceivedTexts::Kind::FromMaster, m); };
    m_client = new LanClient(std::move(ce), this);
    m_files = new FtpServer(this);

    QsoOutlets &out = qsoOutlets();
    out.servidorLanActivo = [this] { return m_server->isOpen(); };
    out.enviaAEsclavos = [this](const QByteArray &b) { m_server->sendToAll(b); };
    out.conectadoAlMaster = [this] { return m_client->connected(); };
    out.enviaAlMaster = [this](const QByteArray &b) { return m_client->send(b); };
}

void LanSharing::stop()
{
    ++m_step;
    m_server->close();
    m_client->close();
    m_files->stop();
    if (m_downloadCancelled)
        m_downloadCancelled->store(true);
}

// Sharing off in the menu: only "Desactivado" ticked.
void LanSharing::menuOff()
{
    m_window.off->setChecked(true);
    m_window.sharing->setChecked(false);
}

void LanSharing::admitSlave(const QHostAddress &address)
{
    const QHostAddress peer = plainAddress(address);
    if (!m_admitted.contains(peer))
        m_admitted << peer;
}

void LanSharing::masterClicked()
{
    ++m_step;
    m_window.grid->unsetCursor();
    if (!m_window.master->isChecked()) {
        m_files->stop();
        m_server->close();
        m_client->close();
        menuOff();
        m_window.renumber->setEnabled(true);
        m_window.status->SetPanel(5, "MASTER OFF");
        m_window.status->SetPanel(7, QString());
        return;
    }
    m_admitted.clear();
    m_client->close();
    // Nothing starts until the password is read; another click meanwhile drops the start.
    const int step = m_step;
    readLanAccount(this, [this, step](const LanAccount &account) {
        if (step == m_step && m_window.master->isChecked())
            startMaster(account);
    });
}

void LanSharing::startMaster(const LanAccount &account)
{
    const QString escucha = readSetting(kLanListenAddressKey).trimmed();
    const QHostAddress direccion = escucha.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(escucha);
    FtpServer::Setup ftp = lanFileServer(account.user, account.password, logbook::logsFolder(), programFolder());
    ftp.loggedIn = [this](const QHostAddress &a) { admitSlave(a); };
    QString error;
    quint16 puerto = lanFilePort();
    bool abierto = !direccion.isNull() && m_files->start(ftp, direccion, puerto, &error);
    if (abierto) {
        puerto = lanMessagePort();
        abierto = m_server->open(direccion, puerto, &error);
    }
    if (!abierto) {
        // Nothing stays half started.
        m_files->stop();
        m_server->close();
        menuOff();
        m_window.status->SetPanel(5, QString());
        Dialogs::showMessage(direccion.isNull()
                                 ? QString::fromUtf8("No se puede iniciar el Master: la dirección ") + escucha
                                       + QString::fromUtf8(" no es válida.")
                                 : "No se puede iniciar el Master en el puerto " + QString::number(puerto) + ": "
                                       + error);
        return;
    }
    m_window.sharing->setChecked(true);
    m_window.renumber->setEnabled(false);
    m_window.status->SetPanel(5, "MASTER ON (" + dameiplocal() + ")");
    m_window.status->SetPanel(7, ipPanel(m_rememberedSlaves));
}

void LanSharing::slaveClicked()
{
    ++m_step;
    if (!m_window.slave->isChecked()) {
        m_files->stop();
        m_client->close();
        m_server->close();
        menuOff();
        m_window.grid->unsetCursor();
        m_window.status->SetPanel(7, QString());
        return;
    }
    m_window.grid->setCursor(Qt::WaitCursor);
    m_files->stop();
    m_server->close();
    m_window.sharing->setChecked(true);
    m_window.status->SetPanel(7, "IP: " + dameiplocal());
    if (IdFTP3Host.isEmpty())
        Dialogs::showModal(Form50);
    if (remoteName.isEmpty() || remoteName == u"--") {
        Dialogs::showMessage("No se conoce el nombre del log remoto revisa el nombre del log que tiene el Master abierto.");
        slaveOff();
        return;
    }
    // The name becomes a local path and a remote file name.
    if (!logbook::isSafeLogName(remoteName)) {
        Dialogs::showMessage("No se ha podido abrir el log " + remoteName + QString::fromUtf8(": el nombre no es válido."));
        remoteName.clear();
        slaveOff();
        return;
    }
    // Nothing is downloaded until the password is read; another click meanwhile drops it.
    const int step = m_step;
    readLanAccount(this, [this, step](const LanAccount &account) {
        if (step == m_step && m_window.slave->isChecked())
            downloadAndConnect(account);
    });
}

// Slave mode ended before its connection: sharing off.
void LanSharing::slaveOff()
{
    menuOff();
    m_client->close();
    IdFTP3Host.clear();
    Form50->Edit2->clear();
    m_window.grid->unsetCursor();
    m_window.status->SetPanel(7, QString());
}

void LanSharing::downloadAndConnect(const LanAccount &account)
{
    // Off the user-interface thread, so an unreachable master does not freeze the window.
    const QString host = IdFTP3Host, nombre = remoteName, logs = logbook::logsFolder();
    auto cancelada = std::make_shared<std::atomic_bool>(false);
    m_downloadCancelled = cancelada;
    QString error;
    QThread *descarga = QThread::create([=, &error] {
        error = descargaLogDelMaster(host, lanFilePort(), account, nombre, logs, cancelada.get());
    });
    QEventLoop espera;
    connect(descarga, &QThread::finished, &espera, &QEventLoop::quit);
    descarga->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    descarga->wait();
    delete descarga;
    m_downloadCancelled.reset();
    if (cancelada->load())
        return;
    if (!error.isEmpty()) {
        Dialogs::showMessage("Error descargando log por FTP: " + error);
        slaveOff();
        return;
    }
    m_window.grid->unsetCursor();
    if (Form19)
        Form19->listaLogs();
    m_window.openLog(remoteName);
    // After the opening, which lets events run and enables the log book's items:
    // the connection's notice and locks come last.
    m_client->open(IdFTP3Host, lanMessagePort());
}

void LanSharing::offClicked()
{
    ++m_step;
    m_window.grid->unsetCursor();
    m_files->stop();
    m_server->close();
    m_client->close();
    menuOff();
    m_window.renumber->setEnabled(true);
    m_window.enableSlaveMenus(true);
    m_window.status->SetPanel(5, QString());
    m_window.status->SetPanel(7, QString());
}

void LanSharing::dismissSlaves()
{
    // Through the outlets, as every message to the slaves.
    const QsoOutlets &out = qsoOutlets();
    if (m_window.master->isChecked() && consulta(out.servidorLanActivo) && out.enviaAEsclavos)
        out.enviaAEsclavos("<COMMAND:11>DESCONECTAR<EOR>");
    if (m_window.master->isChecked())
        IdFTP3Host.clear();
    m_window.off->trigger();
}

void LanSharing::slaveConnected(const QString &address)
{
    const QString n = QString::number(m_server->activeConnections());
    m_window.status->SetPanel(5, "Esclavo conectado: " + address + " (total: " + n + ")");
    m_window.status->SetPanel(7, "IP: " + dameiplocal() + " (" + n + ")");
    muestraglobo(m_window.notices, "Aviso", "El esclavo " + address + " se ha conectado...", 1, 10000);
}

void LanSharing::slaveDisconnected(const QString &address)
{
    // The connection is already gone from the count.
    m_rememberedSlaves = m_server->activeConnections();
    const QString n = QString::number(m_rememberedSlaves);
    m_window.status->SetPanel(5, "Esclavo desconectado: " + address + " (total: " + n + ")");
    m_window.status->SetPanel(7, "IP: " + dameiplocal() + " (" + n + ")");
    muestraglobo(m_window.notices, "Aviso", "El esclavo " + address + " se ha desconectado...", 2, 10000);
}

void LanSharing::slaveError(const QString &address, int code)
{
    // Reported only: the master keeps serving and relaying for the others.
    muestraglobo(m_window.notices, "Error",
                 "El esclavo " + address + QString::fromUtf8(" ha tenido un error con el código: ")
                     + QString::number(code) + "...",
                 3, 10000);
}

void LanSharing::masterConnected()
{
    m_window.status->SetPanel(5, "Conectado al MASTER");
    muestraglobo(m_window.notices, "Aviso", "Te has conectado al MASTER...", 1, 10000);
    m_window.enableSlaveMenus(false);
}

void LanSharing::masterDisconnected()
{
    m_client->close();
    menuOff();
    m_window.status->SetPanel(5, "Desconectado del MASTER");
    muestraglobo(m_window.notices, "Aviso", "Te has desconectado del MASTER...", 2, 10000);
    m_window.status->SetPanel(7, QString());
    m_window.enableSlaveMenus(true);
}

void LanSharing::masterError(int code)
{
    const QString texto = QString::fromUtf8("Error de conexión con MASTER (code ") + QString::number(code) + ")";
    m_window.status->SetPanel(5, texto);
    muestraglobo(m_window.notices, "Alerta", texto, 3, 10000);
    m_client->close();
    menuOff();
    m_window.status->SetPanel(7, QString());
    m_window.enableSlaveMenus(true);
}
