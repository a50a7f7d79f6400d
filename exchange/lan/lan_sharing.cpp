#include "app/main_window.h"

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
#include "platform/guard.h"
#include "platform/net/network_routines.h"
#include "platform/paths.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QEventLoop>
#include <QThread>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

QString ipPanel(int count)
{
    return "IP: " + dameiplocal() + " (" + QString::number(count) + ")";
}

// Sharing off in the menu: only "Desactivado" ticked.
void menuApagado(TForm1 *f)
{
    f->Desactivado1->setChecked(true);
    f->Sincronizar1->menuAction()->setChecked(false);
}

} // namespace

void TForm1::connectLan()
{
    LanServer::Events se;
    se.gate = [this](const QHostAddress &a) {
        const QString ini = programPath("config.ini");
        const PortAccess access = readPortAccess(QString(), leekey(ini, kLanAllowedSlavesKey));
        QHostAddress peer = a;
        bool v4 = false;
        if (const quint32 ip4 = a.toIPv4Address(&v4); v4)
            peer = QHostAddress(ip4);
        // Only stations that logged in to the file server since this one became master.
        if (!m_esclavosAdmitidos.contains(peer))
            return false;
        return access.allowed.isEmpty() || access.allowed.contains(peer);
    };
    se.connected = [this](int id, const QString &a) { ServerSocket1ClientConnect(id, a); };
    se.disconnected = [this](int id, const QString &a) { ServerSocket1ClientDisconnect(id, a); };
    se.error = [this](int id, const QString &a, int code) { ServerSocket1ClientError(id, a, code); };
    se.message = [this](int id, const QString &a, const QString &m) { ServerSocket1ClientRead(id, a, m); };
    ServerSocket1 = new LanServer(std::move(se), this);

    LanClient::Events ce;
    ce.connected = [this] { ClientSocket1Connect(); };
    ce.disconnected = [this] { ClientSocket1Disconnect(); };
    ce.error = [this](int code) { ClientSocket1Error(code); };
    ce.message = [this](const QString &m) { ClientSocket1Read(m); };
    ClientSocket1 = new LanClient(std::move(ce), this);
    IdFTPServer2 = new FtpServer(this);

    onEvent(Master1, &QAction::triggered, this, [this] { Master1Click(); });
    onEvent(Esclavo1, &QAction::triggered, this, [this] { Esclavo1Click(); });
    onEvent(Desactivado1, &QAction::triggered, this, [this] { Desactivado1Click(); });
    onEvent(this, &TForm1::closingConfirmed, this, [this] {
        ++m_pasoLan;
        ServerSocket1->close();
        ClientSocket1->close();
        IdFTPServer2->stop();
        if (m_descargaCancelada)
            m_descargaCancelada->store(true);
    });

    QsoOutlets &out = qsoOutlets();
    out.servidorLanActivo = [this] { return ServerSocket1->isOpen(); };
    out.enviaAEsclavos = [this](const QByteArray &b) { ServerSocket1->sendToAll(b); };
    out.conectadoAlMaster = [this] { return ClientSocket1->connected(); };
    out.enviaAlMaster = [this](const QByteArray &b) { return ClientSocket1->send(b); };
}

void TForm1::permiteEsclavo(const QHostAddress &direccion)
{
    QHostAddress peer = direccion;
    bool v4 = false;
    if (const quint32 ip4 = direccion.toIPv4Address(&v4); v4)
        peer = QHostAddress(ip4);
    if (!m_esclavosAdmitidos.contains(peer))
        m_esclavosAdmitidos << peer;
}

void TForm1::habilitaMenusEsclavo(bool habilitar)
{
    static const QStringList captions{"Importar &ADIF", "I&mportar Cabrillo", "Confirmar/PrintQSL",
                                      "Copias de Seguridad en la Nube", "Copia de Seguridad en Disco",
                                      "&Etiquetas", "Re-Enumerar log"};
    for (QAction *a : menuBar()->findChildren<QAction *>())
        if (captions.contains(a->text()))
            a->setEnabled(habilitar);
}

void TForm1::Master1Click()
{
    ++m_pasoLan;
    StringGrid1->unsetCursor();
    if (!Master1->isChecked()) {
        IdFTPServer2->stop();
        ServerSocket1->close();
        ClientSocket1->close();
        menuApagado(this);
        ReEnumerarlog1->setEnabled(true);
        StatusBar1->SetPanel(5, "MASTER OFF");
        StatusBar1->SetPanel(7, QString());
        return;
    }
    m_esclavosAdmitidos.clear();
    ClientSocket1->close();
    // Nothing starts until the password is read; another click meanwhile drops the start.
    const int paso = m_pasoLan;
    readLanAccount(this, [this, paso](const LanAccount &cuenta) {
        if (paso == m_pasoLan && Master1->isChecked())
            arrancaMaster(cuenta);
    });
}

void TForm1::arrancaMaster(const LanAccount &cuenta)
{
    const QString ini = programPath("config.ini");
    const QString escucha = leekey(ini, kLanListenAddressKey).trimmed();
    const QHostAddress direccion = escucha.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(escucha);
    FtpServer::Setup ftp = lanFileServer(cuenta.user, cuenta.password, logbook::logsFolder(), programFolder());
    ftp.loggedIn = [this](const QHostAddress &a) { permiteEsclavo(a); };
    QString error;
    quint16 puerto = lanFilePort();
    bool abierto = !direccion.isNull() && IdFTPServer2->start(ftp, direccion, puerto, &error);
    if (abierto) {
        puerto = lanMessagePort();
        abierto = ServerSocket1->open(direccion, puerto, &error);
    }
    if (!abierto) {
        // Nothing stays half started.
        IdFTPServer2->stop();
        ServerSocket1->close();
        menuApagado(this);
        StatusBar1->SetPanel(5, QString());
        Dialogs::showMessage(direccion.isNull()
                                 ? QString::fromUtf8("No se puede iniciar el Master: la dirección ") + escucha
                                       + QString::fromUtf8(" no es válida.")
                                 : "No se puede iniciar el Master en el puerto " + QString::number(puerto) + ": "
                                       + error);
        return;
    }
    Sincronizar1->menuAction()->setChecked(true);
    ReEnumerarlog1->setEnabled(false);
    StatusBar1->SetPanel(5, "MASTER ON (" + dameiplocal() + ")");
    StatusBar1->SetPanel(7, ipPanel(esclavosRecordados));
}

void TForm1::Esclavo1Click()
{
    ++m_pasoLan;
    if (!Esclavo1->isChecked()) {
        IdFTPServer2->stop();
        ClientSocket1->close();
        ServerSocket1->close();
        menuApagado(this);
        StringGrid1->unsetCursor();
        StatusBar1->SetPanel(7, QString());
        return;
    }
    StringGrid1->setCursor(Qt::WaitCursor);
    IdFTPServer2->stop();
    ServerSocket1->close();
    Sincronizar1->menuAction()->setChecked(true);
    StatusBar1->SetPanel(7, "IP: " + dameiplocal());
    if (IdFTP3Host.isEmpty())
        Dialogs::showModal(Form50);
    if (remoteName.isEmpty() || remoteName == u"--") {
        Dialogs::showMessage("No se conoce el nombre del log remoto revisa el nombre del log que tiene el Master abierto.");
        apagaEsclavo();
        return;
    }
    // The name becomes a local path and a remote file name.
    if (!logbook::isSafeLogName(remoteName)) {
        Dialogs::showMessage("No se ha podido abrir el log " + remoteName + QString::fromUtf8(": el nombre no es válido."));
        remoteName.clear();
        apagaEsclavo();
        return;
    }
    // Nothing is downloaded until the password is read; another click meanwhile drops it.
    const int paso = m_pasoLan;
    readLanAccount(this, [this, paso](const LanAccount &cuenta) {
        if (paso == m_pasoLan && Esclavo1->isChecked())
            descargaYConecta(cuenta);
    });
}

void TForm1::apagaEsclavo()
{
    menuApagado(this);
    ClientSocket1->close();
    IdFTP3Host.clear();
    Form50->Edit2->clear();
    StringGrid1->unsetCursor();
    StatusBar1->SetPanel(7, QString());
}

void TForm1::descargaYConecta(const LanAccount &cuenta)
{
    // Off the user-interface thread, so an unreachable master does not freeze the window.
    const QString host = IdFTP3Host, nombre = remoteName, logs = logbook::logsFolder();
    auto cancelada = std::make_shared<std::atomic_bool>(false);
    m_descargaCancelada = cancelada;
    QString error;
    QThread *descarga = QThread::create([=, &error] {
        error = descargaLogDelMaster(host, lanFilePort(), cuenta, nombre, logs, cancelada.get());
    });
    QEventLoop espera;
    connect(descarga, &QThread::finished, &espera, &QEventLoop::quit);
    descarga->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    descarga->wait();
    delete descarga;
    m_descargaCancelada.reset();
    if (cancelada->load())
        return;
    if (!error.isEmpty()) {
        Dialogs::showMessage("Error descargando log por FTP: " + error);
        apagaEsclavo();
        return;
    }
    StringGrid1->unsetCursor();
    if (Form19)
        Form19->listaLogs();
    AbreLog(remoteName);
    // After the opening, which lets events run and enables the log book's items:
    // the connection's notice and locks come last.
    ClientSocket1->open(IdFTP3Host, lanMessagePort());
}

void TForm1::Desactivado1Click()
{
    ++m_pasoLan;
    StringGrid1->unsetCursor();
    IdFTPServer2->stop();
    ServerSocket1->close();
    ClientSocket1->close();
    menuApagado(this);
    ReEnumerarlog1->setEnabled(true);
    habilitaMenusEsclavo(true);
    StatusBar1->SetPanel(5, QString());
    StatusBar1->SetPanel(7, QString());
}

void TForm1::ServerSocket1ClientConnect(int, const QString &direccion)
{
    const QString n = QString::number(ServerSocket1->activeConnections());
    StatusBar1->SetPanel(5, "Esclavo conectado: " + direccion + " (total: " + n + ")");
    StatusBar1->SetPanel(7, "IP: " + dameiplocal() + " (" + n + ")");
    muestraglobo(MensajeBarraTareas, "Aviso", "El esclavo " + direccion + " se ha conectado...", 1, 10000);
}

void TForm1::ServerSocket1ClientDisconnect(int, const QString &direccion)
{
    // The connection is already gone from the count.
    esclavosRecordados = ServerSocket1->activeConnections();
    const QString n = QString::number(esclavosRecordados);
    StatusBar1->SetPanel(5, "Esclavo desconectado: " + direccion + " (total: " + n + ")");
    StatusBar1->SetPanel(7, "IP: " + dameiplocal() + " (" + n + ")");
    muestraglobo(MensajeBarraTareas, "Aviso", "El esclavo " + direccion + " se ha desconectado...", 2, 10000);
}

void TForm1::ServerSocket1ClientError(int, const QString &direccion, int codigo)
{
    // Reported only: the master keeps serving and relaying for the others.
    muestraglobo(MensajeBarraTareas, "Error",
                 "El esclavo " + direccion + QString::fromUtf8(" ha tenido un error con el código: ")
                     + QString::number(codigo) + "...",
                 3, 10000);
}

void TForm1::ServerSocket1ClientRead(int id, const QString &direccion, const QString &mensaje)
{
    Q_UNUSED(direccion);
    ReceivedTexts::add(ReceivedTexts::Kind::FromSlave, mensaje, id);
}

void TForm1::ProcesarQSORecibidoDesdeEsclavoEnMaster(const QString &texto, int origen)
{
    const QString direccion = ServerSocket1->address(origen);
    StatusBar1->SetPanel(5, "Recibido de esclavo " + direccion);
    const QString mayus = texto.toUpper();
    // Only a master sends DESCONECTAR; carried out here it would cut every other slave.
    if (mayus.contains(u"<COMMAND:11>DESCONECTAR")) {
        StatusBar1->SetPanel(5, "DESCONECTAR de esclavo " + direccion + " ignorado");
        return;
    }
    SocketOrigen = origen;
    FProcesandoRemoto = true;
    struct Fin
    {
        TForm1 *f;
        ~Fin()
        {
            f->FProcesandoRemoto = false;
            f->SocketOrigen = 0;
        }
    } fin{this};
    if (!ProcesarQSODesdeCadenaTCP_External(texto))
        return;
    if (mayus.contains(u"<COMMAND:7>DIPLOMA"))
        return;
    if (ServerSocket1->isOpen())
        ServerSocket1->sendToAll(encodeCp1252(texto), origen);
}

void TForm1::ClientSocket1Connect()
{
    StatusBar1->SetPanel(5, "Conectado al MASTER");
    muestraglobo(MensajeBarraTareas, "Aviso", "Te has conectado al MASTER...", 1, 10000);
    habilitaMenusEsclavo(false);
}

void TForm1::ClientSocket1Disconnect()
{
    ClientSocket1->close();
    menuApagado(this);
    StatusBar1->SetPanel(5, "Desconectado del MASTER");
    muestraglobo(MensajeBarraTareas, "Aviso", "Te has desconectado del MASTER...", 2, 10000);
    StatusBar1->SetPanel(7, QString());
    habilitaMenusEsclavo(true);
}

void TForm1::ClientSocket1Error(int codigo)
{
    const QString texto = QString::fromUtf8("Error de conexión con MASTER (code ") + QString::number(codigo) + ")";
    StatusBar1->SetPanel(5, texto);
    muestraglobo(MensajeBarraTareas, "Alerta", texto, 3, 10000);
    ClientSocket1->close();
    menuApagado(this);
    StatusBar1->SetPanel(7, QString());
    habilitaMenusEsclavo(true);
}

void TForm1::ClientSocket1Read(const QString &mensaje)
{
    ReceivedTexts::add(ReceivedTexts::Kind::FromMaster, mensaje);
}

void TForm1::ProcesarQSORecibidoDesdeMaster(const QString &texto)
{
    StatusBar1->SetPanel(5, "Recibido del MASTER");
    FProcesandoRemoto = true;
    struct Fin
    {
        TForm1 *f;
        ~Fin() { f->FProcesandoRemoto = false; }
    } fin{this};
    ProcesarQSODesdeCadenaTCP_External(texto);
}
