/*
 * A telnet client for a DX cluster node. On each show, the window restores its saved position,
 * refills the hidden server list and reads the password from the secret store once.
 * SpeedButton1Click either aborts the socket or calls conecta, which resets the per-connection
 * state and starts a deadline timer; estadoSocket turns socket states into the button, label, tray
 * and progress-bar look. Incoming bytes are split into lines, the login and password prompts are
 * answered, and spot lines are queued and then drained in short slices into the grid, whose last
 * row is always an empty one. A running Timer2 means the operator is browsing older spots, and the
 * newest row is then left unselected.
 */
#include "radio/cluster/cluster_window.h"

#include "app/main_window.h"
#include "core/geo/data_window.h"
#include "core/geo/decimal_text.h"
#include "core/geo/station_window.h"
#include "platform/memo.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"
#include "platform/tray_icon.h"
#include "printing/listing/padding.h"
#include "radio/cluster/node_address.h"
#include "radio/cluster/spot_bands.h"
#include "radio/cluster/worked_index.h"
#include "radio/omnirig/omnirig.h"
#include "radio/rig/rig_panel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>

namespace {

// The secret-store key under which leeClave reads the cluster password and conecta writes it.
const char *const kPassKey = "DXClusterPass";
// A slice of queued spots may keep the window busy this long.
constexpr qint64 kRebanadaMs = 8;

// QString::toInt leaves value at 0 on a failed parse, so callers must test the return before
// trusting value.
bool toInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString ini()
{
    return programPath("config.ini");
}

// A node's bell and other control characters in front of a line.
QString sinControlDelante(const QString &line)
{
    // Skips only characters below 0x20, so "\a\aDX de" becomes "DX de" and leading spaces stay; a
    // line of only control characters becomes empty.
    qsizetype i = 0;
    while (i < line.size() && line.at(i).unicode() < 0x20)
        ++i;
    return line.mid(i);
}

} // namespace

void TForm33::FormCreate()
{
    // The saved user wins; with no saved user, Form3's Edit2 text is used.
    QString usuario = Form1->leekey(ini(), "DXClusterUser");
    if (usuario.isEmpty())
        usuario = Form3->Edit2->text();
    Edit2->setText(usuario);
}

void TForm33::leeClave()
{
    // At most one read runs at a time, and none runs after a read has finished, so the keyring is
    // asked once per window.
    if (m_claveLeida || m_leyendoClave)
        return;
    m_leyendoClave = true;
    // The read is asynchronous: the callback fills Edit1 and then connects, if a click on the
    // connect button was waiting for it.
    secretStore().read(kPassKey, this, [this](const QString &clave) {
        m_leyendoClave = false;
        m_claveLeida = true;
        Edit1->setText(clave);
        if (m_conectarTrasLeer) {
            m_conectarTrasLeer = false;
            conecta();
        }
    });
}

void TForm33::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm33::FormShow()
{
    // Each value on its own: a bad one leaves that coordinate as it is.
    int v = 0;
    // Starting from the current position lets one missing key leave just that coordinate alone.
    QPoint donde = pos();
    bool mueve = false;
    if (toInt(Form1->leekey(ini(), "SpotTop"), v)) {
        donde.setY(v);
        mueve = true;
    }
    if (toInt(Form1->leekey(ini(), "SpotLeft"), v)) {
        donde.setX(v);
        mueve = true;
    }
    if (mueve)
        move(donde);
    cargalistadx();
    // The keyring is asked only once the operator opens the window.
    leeClave();
}

void TForm33::cargalistadx()
{
    ComboBox1->clear();
    const TextTable *servidores = Form2->StringGrid2;
    // RowCount() - 1 leaves out the grid's last row, so a table of 5 rows gives 4 entries; with no
    // table, the list stays empty.
    for (int r = 0; servidores && r < servidores->RowCount() - 1; ++r)
        ComboBox1->addItem(RellenaEspacios(servidores->Cells(0, r), 2));
    const QString guardado = Form1->leekey(ini(), "DXClusterServer");
    int indice = 0;
    // An empty saved value selects entry 0, a non-numeric one selects nothing, and a number
    // outside the list, such as 7 with 3 entries, also selects nothing.
    if (!guardado.isEmpty() && !toInt(guardado, indice))
        indice = -1;
    ComboBox1->setCurrentIndex(indice >= 0 && indice < ComboBox1->count() ? indice : -1);
}

void TForm33::closeEvent(QCloseEvent *event)
{
    // The position is saved on every close, and the close is always accepted.
    FormCloseQuery();
    event->accept();
}

void TForm33::FormCloseQuery()
{
    Form1->grabakey(ini(), "SpotLeft", QString::number(x()));
    Form1->grabakey(ini(), "SpotTop", QString::number(y()));
}

void TForm33::FormDestroy()
{
    // The socket is absent only if buildUi never ran.
    if (!telnet)
        return;
    // No handler runs for a window on its way out.
    telnet->disconnect(this);
    telnet->abort();
}

void TForm33::SpeedButton1Click()
{
    // Any state other than unconnected, host lookup and connecting included, makes this click a
    // disconnect.
    if (telnet->state() != QAbstractSocket::UnconnectedState) {
        telnet->abort();
        // The status label is hidden only when the abort has already left the socket unconnected.
        if (telnet->state() == QAbstractSocket::UnconnectedState)
            Label6->hide();
        return;
    }
    // Before the password has been read, the connection is deferred: leeClave's callback sees
    // m_conectarTrasLeer and calls conecta. If a read is already running, leeClave returns at once
    // and that running read connects.
    if (!m_claveLeida) {
        m_conectarTrasLeer = true;
        leeClave();
        return;
    }
    conecta();
}

void TForm33::conecta()
{
    // An empty password box leaves the stored password as it was; the user is always saved.
    if (!Edit1->text().isEmpty())
        secretStore().write(kPassKey, Edit1->text(), this, {});
    Form1->grabakey(ini(), "DXClusterUser", Edit2->text());
    const NodeAddress nodo = clusterNodeFrom(Form1->leekey(ini(), kClusterNodeKey));
    // Each attempt starts with no buffered line and no prompt answered, so a reconnect goes
    // through login again.
    m_lineas.clear();
    m_loginEnviado = false;
    m_claveEnviada = false;
    m_conectado = false;
    m_avisoConectando = false;
    // The 15-second single-shot deadline aborts the socket if it never reaches the connected
    // state.
    m_plazo->start();
    telnet->connectToHost(nodo.host, nodo.port);
}

void TForm33::estadoSocket(int estado)
{
    switch (QAbstractSocket::SocketState(estado)) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        // Host lookup and connecting both pass through here, and the flag makes telnetConnecting
        // run only once per attempt.
        if (!m_avisoConectando) {
            m_avisoConectando = true;
            telnetConnecting();
        }
        break;
    case QAbstractSocket::ConnectedState:
        m_plazo->stop();
        m_conectado = true;
        break;
    case QAbstractSocket::UnconnectedState: {
        m_plazo->stop();
        // A drop after a real connection leaves the yellow paused look from telnetDisconnect; a
        // node that never connected overrides it with red.
        const bool llego = m_conectado;
        m_conectado = false;
        telnetDisconnect();
        // A node that could not be reached at all.
        if (!llego)
            ponEstado(Estado::Error);
        break;
    }
    default:
        break;
    }
}

void TForm33::ponEstado(Estado estado)
{
    m_estado = estado;
    QPalette p = ProgressBar2->palette();
    switch (estado) {
    case Estado::Normal:
        // A range of 0 to 0 makes QProgressBar show its busy animation.
        ProgressBar2->setRange(0, 0);
        p.setColor(QPalette::Highlight, QColor(6, 176, 37));
        break;
    case Estado::Pausado:
        ProgressBar2->setRange(0, 100);
        ProgressBar2->setValue(100);
        p.setColor(QPalette::Highlight, QColor(218, 203, 38));
        break;
    case Estado::Error:
        ProgressBar2->setRange(0, 100);
        ProgressBar2->setValue(100);
        p.setColor(QPalette::Highlight, QColor(218, 38, 38));
        break;
    // Parado keeps the palette's existing highlight colour.
    case Estado::Parado:
        ProgressBar2->setRange(0, 100);
        ProgressBar2->setValue(0);
        break;
    }
    ProgressBar2->setPalette(p);
}

void TForm33::telnetConnecting()
{
    SpeedButton1->setText("&Desconectar");
    TrayIcon1->SetVisible(true);
    Label6->setText("Recibiendo datos...");
    Label6->setStyleSheet("color: green;");
    Label6->show();
    ponEstado(Estado::Normal);
    Form1->MensajeTray(TrayIcon1, "KJZDesktop (conexiones)",
                       QString::fromUtf8("Conexión al cluster realizada correctamente..."));
}

void TForm33::telnetDisconnect()
{
    SpeedButton1->setText("&Conectar");
    TrayIcon1->SetVisible(false);
    Label6->setText(QString::fromUtf8("Error en conexión"));
    Label6->setStyleSheet("color: red;");
    Label6->show();
    ponEstado(Estado::Pausado);
    Form1->MensajeTray(TrayIcon1, "KJZDesktop (conexiones)",
                       QString::fromUtf8("Se ha perdido la conexión al cluster, comprueba tu configuración o tu "
                                         "conexión a Internet..."));
    // Timer1 fires after 5 seconds and hides the tray icon again.
    Timer1->start();
}

void TForm33::telnetRead()
{
    recibeBloque(telnet->readAll());
}

void TForm33::recibeBloque(const QByteArray &bloque)
{
    // Memo1 holds only the latest block, decoded as CP1252.
    Memo1->SetLines({decodeCp1252(bloque)});
    // feed returns the completed lines, and m_lineas keeps the unfinished rest for the next block.
    const QStringList lineas = m_lineas.feed(bloque);
    for (const QString &l : lineas) {
        const QString linea = sinControlDelante(l);
        atiendeLogin(linea);
        if (auto spot = parseSpotLine(linea))
            m_pendientes.push_back(*spot);
    }
    // A prompt such as "login: " waits on an unfinished line, so the unfinished text is checked as
    // well.
    atiendeLogin(m_lineas.unfinished());
    trabajaPendientes();
}

void TForm33::atiendeLogin(const QString &texto)
{
    // Prompts are answered only on a connected socket. The password is answered only after the
    // login, and each one is sent once per connection; matching ignores case, so "Login:" counts.
    if (telnet->state() != QAbstractSocket::ConnectedState)
        return;
    if (!m_loginEnviado && texto.contains(QLatin1String("login:"), Qt::CaseInsensitive)) {
        m_loginEnviado = true;
        telnet->write(encodeCp1252(Edit2->text()) + "\r\n");
    } else if (m_loginEnviado && !m_claveEnviada && texto.contains(QLatin1String("password:"), Qt::CaseInsensitive)) {
        m_claveEnviada = true;
        telnet->write(encodeCp1252(Edit1->text()) + "\r\n");
    }
}

void TForm33::trabajaPendientes()
{
    // The flag stops a nested call from draining the queue while a slice is running.
    if (m_trabajando)
        return;
    m_trabajando = true;
    QElapsedTimer reloj;
    reloj.start();
    // The timer starts near 0, so each call handles at least one spot and the queue always
    // shrinks.
    while (!m_pendientes.empty() && reloj.elapsed() < kRebanadaMs) {
        const SpotLine spot = std::move(m_pendientes.front());
        m_pendientes.pop_front();
        anadeSpot(spot);
    }
    m_trabajando = false;
    if (!m_pendientes.empty())
        QTimer::singleShot(0, this, [this] { trabajaPendientes(); });
}

void TForm33::anadeSpot(const SpotLine &spot)
{
    const auto khz = parseDecimal(spot.frequency);
    // A frequency that does not parse, or one the band filter rejects, drops the spot.
    if (!khz || !spotPassesFilter(ComboBox2->currentIndex(), *khz))
        return;
    // The last row is always the empty one: with RowCount 4, row 3 is filled, the grid grows to 5
    // rows and the scroll maximum becomes 3.
    const int fila = StringGrid1->RowCount() - 1;
    StringGrid1->SetCells(0, fila, spot.call);
    StringGrid1->SetCells(1, fila, spot.time);
    StringGrid1->SetCells(2, fila, spot.frequency);
    StringGrid1->SetCells(3, fila, spot.comment);
    StringGrid1->SetCells(5, fila, spot.spotter);
    if (!spot.call.isEmpty())
        cargoentis(spot.call, fila);
    StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    // The flag keeps the valueChanged handler from treating this change as the operator's scroll.
    m_seleccionando = true;
    ScrollBar1->setMaximum(StringGrid1->RowCount() - 2);
    m_seleccionando = false;
    // While the operator is browsing, the selection stays where it is.
    if (!navegando()) {
        seleccionaUltimo();
        ScrollBar1->show();
    }
}

void TForm33::cargoentis(const QString &indicativo, int fila)
{
    const QString dxcc = Form2->DatosPrefijoRaw(indicativo).dxcc;
    // Column 7 starts as "NO" and becomes "SI" only when the entity is worked on the spot's band;
    // with no parsable frequency, the band is empty.
    StringGrid1->SetCells(7, fila, "NO");
    StringGrid1->SetCells(4, fila, dxcc);
    if (!m_trabajados->entityWorked(dxcc)) {
        StringGrid1->SetCells(6, fila, "NO");
    } else {
        StringGrid1->SetCells(6, fila, "SI");
        const auto khz = parseDecimal(StringGrid1->Cells(2, fila));
        const QString banda = khz ? BandFromKHz(*khz) : QString();
        if (m_trabajados->entityWorkedOnBand(dxcc, banda))
            StringGrid1->SetCells(7, fila, "SI");
    }
    // The balloon appears only while the window is hidden or the operator is browsing.
    if (isVisible() && !navegando())
        return;
    TrayIcon1->BalloonTitle = "Nuevo Spot";
    TrayIcon1->BalloonHint = indicativo + " >> " + StringGrid1->Cells(2, fila) + "\rDXCC Trabajado: "
                             + StringGrid1->Cells(6, fila) + "\rDXCC en Banda : " + StringGrid1->Cells(7, fila);
    TrayIcon1->ShowBalloonHint();
}

bool TForm33::navegando() const
{
    // Timer2 runs for 60 seconds after the last browsing action.
    return Timer2->isActive();
}

void TForm33::seleccionaUltimo()
{
    // The newest filled row is RowCount() - 2, and with only the empty row this is -1, so nothing
    // is selected.
    const int ultimo = StringGrid1->RowCount() - 2;
    if (ultimo < 0)
        return;
    m_seleccionando = true;
    StringGrid1->SetRow(ultimo);
    ScrollBar1->setValue(ScrollBar1->maximum());
    m_seleccionando = false;
}

void TForm33::StringGrid1DblClick()
{
    const int fila = StringGrid1->Row();
    // The empty last row, or no selection, is ignored.
    if (fila < 0 || fila >= StringGrid1->RowCount() - 1)
        return;
    const auto khz = parseDecimal(StringGrid1->Cells(2, fila));
    if (!khz)
        return;
    // kHz is turned into whole Hz: 14025.5 kHz becomes 14025500.
    const qint64 hz = std::llround(*khz * 1000.0);
    if (Form13 && Form13->conectado == 1 && Form13->OmniRig) {
        Form13->OmniRig->Rig1->SetSimplexMode(hz, [](const QString &error) {
            if (!error.isEmpty() && Form1)
                Form1->StatusBar1->SetPanel(5, "No se puede sintonizar el transceptor: " + error);
        });
    } else {
        // Without a connected rig, the entry panel gets the frequency back in kHz, in its shortest
        // form: 14025500 Hz gives "14025.5".
        Form1->Edit4->setText(QString::number(double(hz) / 1000.0, 'g', QLocale::FloatingPointShortest));
    }
    // The band first, so that the dupe check of the call sees the spot's band.
    const QString banda = BandFromKHz(*khz);
    if (!banda.isEmpty())
        Form1->ComboBox1->setCurrentText(banda);
    const QString indicativo = StringGrid1->Cells(0, fila);
    // When the call is already in the box, the check is run directly instead of setting the same
    // text again.
    if (Form1->Edit1->text() == indicativo)
        Form1->compruebapartereves(indicativo);
    else
        Form1->Edit1->setText(indicativo);
    reglaNavegacion();
}

void TForm33::reglaNavegacion()
{
    // Selecting the newest filled row ends browsing: with RowCount 12, row 10 stops Timer2, while
    // row 4 starts or restarts it. With fewer than 10 rows, a non-newest row leaves the timer as
    // it was.
    if (StringGrid1->RowCount() == StringGrid1->Row() + 2)
        Timer2->stop();
    else if (StringGrid1->RowCount() >= 10)
        Timer2->start();
}

void TForm33::StringGrid1Click()
{
    reglaNavegacion();
}

void TForm33::ScrollBar1Scroll()
{
    // With 9 rows or fewer, the scroll value does not move the selection.
    if (StringGrid1->RowCount() > 9) {
        m_seleccionando = true;
        StringGrid1->SetRow(ScrollBar1->value());
        m_seleccionando = false;
    }
    reglaNavegacion();
}

void TForm33::ComboBox3Change()
{
    // A filter change jumps to the newest spot unless the operator is browsing.
    if (navegando())
        return;
    seleccionaUltimo();
}

void TForm33::Timer1Timer()
{
    Timer1->stop();
    TrayIcon1->SetVisible(false);
}

void TForm33::Timer2Timer()
{
    // Browsing ends when the timer expires, so the next spot selects the newest row again.
    Timer2->stop();
}

void TForm33::TrayIcon1Click()
{
    show();
    raise();
}

void TForm33::TrayIcon1DblClick()
{
    Form1->showMaximized();
    Form1->raise();
    Form1->activateWindow();
}
