#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "exchange/callbooks/callbook_sessions.h"

#include "app/styles.h"
#include "exchange/lan/lan_client.h"
#include "exchange/ports/received_texts.h"
#include "platform/app_version.h"
#include "platform/clickable_image.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/pending_messages.h"
#include "platform/settings.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/tray_icon.h"
#include "radio/cluster/cluster_window.h"
#include "radio/digital/digital_window.h"
#include "radio/rig/rig_panel.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSslSocket>
#include <QTimer>
#include <QToolButton>

TForm1 *Form1 = nullptr;

namespace {
bool toInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

void noGuardado(TStatusBar *barra, const QString &nombre)
{
    if (barra)
        barra->SetPanel(5, "No se ha podido guardar " + nombre + " en config.ini");
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    Form1 = this;
    buildUi();
    connectStationMenus();
    connectPorts();
    connectLan();
    FormCreate();
}

TForm1::~TForm1()
{
    ReceivedTexts::setCarrier(nullptr);
    // The settings end with the window at the latest.
    closeSettings();
    if (Form1 == this)
        Form1 = nullptr;
}

QString TForm1::releaseName()
{
    return QStringLiteral("Cierzo");
}

QString TForm1::GetAppVersion()
{
    return appVersion();
}

QString TForm1::leekey(const QString &, const QString &nombre)
{
    return readSetting(nombre);
}

void TForm1::grabakey(const QString &, const QString &nombre, const QString &dato)
{
    writeSetting(nombre, dato);
}

void TForm1::grabakeyDiferida(const QString &nombre, const QString &dato)
{
    writeSettingLater(nombre, dato);
}

bool TForm1::SaveStringGrid(TStringGrid *grid, const QString &fileName)
{
    return libro->save(grid, fileName);
}

void TForm1::resultadoGuardado(const QString &path, bool ok, const QString &error)
{
    libro->saveResult(path, ok, error);
}

void TForm1::releaseSettings()
{
    closeSettings();
}

void TForm1::FormCreate()
{
    FLastRowInfo = -1;
    // TLS comes from the system's OpenSSL through Qt; nothing is loaded from the program folder.
    if (!QSslSocket::supportsSsl())
        Dialogs::showMessage("Error cargando OpenSSL...");
    setWindowTitle("KJZ Desktop" + GetAppVersion() + " (Beta) " + releaseName());
    StringGrid2->SetCells(0, 0, "B");
    StringGrid2->SetCells(0, 1, "P");
    StringGrid2->SetCells(0, 2, "M");
    StringGrid2->SetCells(8, 0, "T");
    StringGrid2->SetCells(8, 1, "0");
    StringGrid2->SetCells(8, 2, "0");
    StatusBar1->SetPanel(4, "API Desactivado");
    openSettings(programPath("config.ini"), [this](const QString &nombre) { noGuardado(StatusBar1, nombre); });

    // Each setting is read on its own: one bad value leaves the others in force.
    const QString ini = programPath("config.ini");
    int n = 0;
    const QString lastBand = leekey(ini, "LastBand");
    if (!lastBand.isEmpty() && toInt(lastBand, n) && n >= 0 && n < ComboBox1->count())
        ComboBox1->setCurrentIndex(n);
    const QString lastFreq = leekey(ini, "LastFreq");
    if (!lastFreq.isEmpty())
        Edit4->setText(lastFreq);
    const QString tamano = leekey(ini, "TamanoGrid");
    if (!tamano.isEmpty() && toInt(tamano, n) && n > 0 && n <= 72) {
        QFont f = StringGrid1->font();
        f.setPointSize(n);
        StringGrid1->setFont(f);
    }
    const QString alto = leekey(ini, "AltoGrid");
    if (!alto.isEmpty() && toInt(alto, n) && n > 0 && n <= 200)
        StringGrid1->SetDefaultRowHeight(n);
    DatosdeQRZcom1->setChecked(leekey(ini, "VerQRZ") == "TRUE");
    DatosdeQRZcom2->setChecked(leekey(ini, "VerQRZ2") == "TRUE");
    DatosdeMyeQSL1->setChecked(leekey(ini, "VerMyeQSL") == "TRUE");
    const QString logo = leekey(ini, "Logo");
    if (!logo.isEmpty())
        Image1->LoadFromFile(logo);
    const QString modo = ComboBox2->currentText();
    const QString rst = (modo == "PSK" || modo == "RTTY" || modo == "CW") ? "599" : "59";
    Edit2->setText(rst);
    Edit3->setText(rst);
    if (modo == "FT8" || modo == "FT4") {
        Edit2->setText("+00");
        Edit3->setText("+00");
    }
    const QString comentario = leekey(ini, "Comentario");
    if (!comentario.isEmpty())
        ComentarioPermanente = comentario;
    QString mantener = leekey(ini, "Mantener");
    if (mantener.isEmpty())
        mantener = "0";
    if (mantener != "0") {
        Permanente = mantener;
        StatusBar1->SetPanel(6, "Comentario Activado");
        ActivarComentario1->setChecked(true);
    } else {
        Permanente = "0";
        StatusBar1->SetPanel(6, QString());
        ActivarComentario1->setChecked(false);
    }
    int estilo = 0;
    if (!toInt(leekey(ini, "estilo"), estilo))
        estilo = 0;
    if (estilo != 0) {
        activateStyle("Carbon");
        setButtonTextColor(SpeedButton1, Qt::white);
    } else {
        activateStyle("Windows");
        SpeedButton1->setPalette(QPalette());
        for (QToolButton *b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                               SpeedButton9, SpeedButton11})
            b->setAutoRaise(true);
    }
    ActualizarMarcasEstilo();
}

void TForm1::FormShow()
{
    const QString ini = programPath("config.ini");
    int windows = 0;
    if (!toInt(leekey(ini, "windows"), windows))
        windows = 0;
    if (windows != 0) {
        setWindowState(Qt::WindowMaximized);
    } else {
        int h = 0, w = 0, t = 0, l = 0;
        if (toInt(leekey(ini, "Height"), h) && toInt(leekey(ini, "Width"), w)
            && toInt(leekey(ini, "Top"), t) && toInt(leekey(ini, "Left"), l) && h > 100 && w > 200) {
            setWindowState(Qt::WindowNoState);
            setGeometry(l, t, w, h);
        }
    }
    esmgm = 0;
    StatusBar1->SetPanel(0, "Desconectado de KJZ");
    StatusBar1->SetPanel(1, "Desconectado de HamQTH");
    StatusBar1->SetPanel(2, "Desconectado de QRZ");
    conexion_kjz = 0;
    if (Callbooks)
        Callbooks->startupLogin();
}

bool TForm1::FormCloseQuery()
{
    const QString ini = programPath("config.ini");
    const bool maximised = isMaximized();
    if (!maximised && !isMinimized()) {
        const QRect g = geometry();
        grabakey(ini, "Height", QString::number(g.height()));
        grabakey(ini, "Width", QString::number(g.width()));
        grabakey(ini, "Left", QString::number(g.x()));
        grabakey(ini, "Top", QString::number(g.y()));
    }
    maximizado = maximised ? 1 : 0;
    grabakey(ini, "windows", QString::number(maximizado));
    if (Form11)
        grabakey(ini, "PWR", QString::number(Form11->TrackBar3->value()));
    if (Form13 && Form13->isVisible()) {
        grabakey(ini, "CatLeft", QString::number(Form13->x()));
        grabakey(ini, "CatTop", QString::number(Form13->y()));
    }
    if (Form33 && Form33->isVisible()) {
        grabakey(ini, "SpotLeft", QString::number(Form33->x()));
        grabakey(ini, "SpotTop", QString::number(Form33->y()));
    }
    if (Form11 && Form11->isVisible()) {
        grabakey(ini, "DigiHeight", QString::number(Form11->height()));
        grabakey(ini, "DigiWidth", QString::number(Form11->width()));
        grabakey(ini, "DigiLeft", QString::number(Form11->x()));
        grabakey(ini, "DigiTop", QString::number(Form11->y()));
    }
    if (StringGrid1->RowCount() > 2)
        libro->save();
    if (!Dialogs::askYesNo("De verdad quieres salir?"))
        return false;
    emit closingConfirmed();
    return true;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm1::MensajeTray(TTrayIcon *icon, const QString &titulo, const QString &mensaje)
{
    icon->SetVisible(true);
    icon->BalloonTitle = titulo;
    icon->BalloonHint = mensaje;
    icon->ShowBalloonHint();
    // A notice while one is showing does not put off the hiding of both.
    if (!Timer3->isActive())
        Timer3->start();
}

void TForm1::Timer3Timer()
{
    Timer3->stop();
    for (TTrayIcon *t : {TrayIcon1, TrayIcon2, TrayIcon3, TrayIcon4})
        t->SetVisible(false);
}

void TForm1::ActualizarMarcasEstilo()
{
    EstiloNormal1->setChecked(false);
    EstiloOscuro1->setChecked(false);
    const QString name = activeStyleName();
    if (name.compare("Windows", Qt::CaseInsensitive) == 0)
        EstiloNormal1->setChecked(true);
    else if (name.compare("Carbon", Qt::CaseInsensitive) == 0)
        EstiloOscuro1->setChecked(true);
}

void TForm1::EstiloClick(bool oscuro)
{
    ActualizarMarcasEstilo();
    if (!Dialogs::askYesNo("El programa se cerrará y deberás de volver a ejecutarlo."))
        return;
    grabakey(programPath("config.ini"), "estilo", oscuro ? "1" : "0");
    close();
}

void TForm1::FuenteClick(int size, int height)
{
    QFont f = StringGrid1->font();
    f.setPointSize(size);
    StringGrid1->setFont(f);
    StringGrid1->SetDefaultRowHeight(height);
    processPendingMessages();
    colocacolumnas();
    const QString ini = programPath("config.ini");
    grabakey(ini, "TamanoGrid", QString::number(size));
    grabakey(ini, "AltoGrid", QString::number(height));
}

void TForm1::Image1DblClick()
{
    const QString path = Dialogs::openFile(QString(), "Imagen PNG (*.png)|*.png");
    if (path.isEmpty())
        return;
    const QString ini = programPath("config.ini");
    grabakey(ini, "Logo", path);
    Image1->LoadFromFile(leekey(ini, "Logo"));
}

void TForm1::General1Popup()
{
    if (StringGrid1->RowCount() - 2 > 0)
        libro->save();
}

bool TForm1::esEsclavo() const
{
    return ClientSocket1 && ClientSocket1->active();
}

bool TForm1::slaveGuard(const QString &mensaje)
{
    if (!esEsclavo())
        return false;
    Dialogs::showMessage(mensaje);
    return true;
}
