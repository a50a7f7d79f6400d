/*
 * Builds the main window's panels, menus, toolbar and status bar, and ties their signals to the
 * form's handlers. buildUi is the entry point: it makes the log grid and the entry and score
 * panels, then the menus, then runs the connect steps. It then adds the options button beside the
 * add button, stacks the panels in a central widget and sizes the status bar panels. The item and
 * tick helpers create plain and checkable actions from UTF-8 captions. AbrirCrear1Click is shared
 * by a menu item and a toolbar button.
 */
#include "app/main_window.h"

#include "app/about_window.h"
#include "core/grid/grid_background_save.h"
#include "core/logbook/log_book_chooser.h"
#include "platform/clickable_image.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char *const kMakerSite = "https://www.tervalia.org/kjz";
// Fits a 1280 x 800 screen with its frame; the window's minimum is no larger.
constexpr QSize kDesignSize(1240, 720);

// Converts the caption from UTF-8, so accented captions keep their letters, and returns the action
// the menu creates for it.
QAction *item(QMenu *menu, const char *caption)
{
    return menu->addAction(QString::fromUtf8(caption));
}

// Works like item but makes the action checkable and sets its initial state. Where the choices
// must exclude each other, the caller adds the returned actions to a QActionGroup itself.
QAction *tick(QMenu *menu, const char *caption, bool checked = false)
{
    QAction *a = item(menu, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}
} // namespace

void TForm1::buildUi()
{
    resize(kDesignSize);
    buildLogGrid();
    // The design font of the grid, which its 15-pixel rows fit.
    QFont gridFont = StringGrid1->font();
    gridFont.setPointSize(8);
    StringGrid1->setFont(gridFont);
    buildEntryPanel();
    buildScorePanel();
    buildMenus();
    connectLogBookMenu();
    connectLogExchangeMenu();
    buildToolBar();
    connectEntryPanel();
    connectLogGrid();
    connectLabelMenus();
    connectListingMenu();
    connectQslMenus();

    // The options menu sits in the entry panel and is locked with it until a log book is open;
    // under the add button, where it leaves the call box its room.
    auto *adicional = new QPushButton(QString::fromUtf8("۸ - Adicional"), Panel3);
    // PopupMenu2 is created in buildMenus, which has already run. The menu opens at the mouse
    // position rather than under the button.
    onEvent(adicional, &QPushButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });
    // SpeedButton1's parent layout must be a QGridLayout. Only its column is wanted, and the other
    // outputs are required by the call.
    auto *entrada = static_cast<QGridLayout *>(SpeedButton1->parentWidget()->layout());
    int fila = 0, columna = 0, filas = 0, columnas = 0;
    entrada->getItemPosition(entrada->indexOf(SpeedButton1), &fila, &columna, &filas, &columnas);
    // Row 3 is fixed, so the options button sits in that row of the add button's column.
    entrada->addWidget(adicional, 3, columna);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    // A stretch of 1 gives Panel3 all the spare width, while Image1 keeps its fixed 150 x 70.
    top->addWidget(Panel3, 1);
    Image1 = new ClickableImage("KJZ", central);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(150, 70);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip("Presiona dos veces para cambiar...");
    // The double-click runs Image1DblClick, which is the action the tooltip announces.
    onEvent(Image1, &ClickableImage::DblClick, this, [this] { Image1DblClick(); });
    top->addWidget(Image1);
    layout->addLayout(top);
    layout->addWidget(Panel11);
    // Only PanelLog stretches vertically, so Panel11 keeps its size hint and the log takes the
    // extra height.
    layout->addWidget(PanelLog, 1);
    setCentralWidget(central);

    // Eight starting widths, one for each panel index 0 to 7 that the fitting loop below sizes.
    StatusBar1 = new TStatusBar({130, 160, 140, 175, 110, 235, 130, 50}, this);
    StatusBar1->setSizeGripEnabled(false);
    // A point smaller than the window's, as status bars are: eight panels
    // that show their texts whole then fit a 1280-pixel screen.
    QFont pequena = StatusBar1->font();
    // A font with a pixel size reports -1 points and is left unchanged, as is any font at 1 point
    // or less. For example, 9 points becomes 8.
    if (pequena.pointSizeF() > 1)
        pequena.setPointSizeF(pequena.pointSizeF() - 1);
    StatusBar1->setFont(pequena);
    // The panels' own texts are read whole; of the LAN address, a private
    // IPv4 address with its count of slaves.
    const std::pair<int, const char *> textos[] = {
        {0, "Desconectado de KJZ"},
        {1, "Desconectado de HamQTH"},
        {2, "Desconectado de QRZ"},
        {3, "ERROR eQSL: QSO duplicado"},
        {4, "API Desactivado"},
        {5, "QSO no añadido: fecha u hora no válida"},
        {6, "Comentario Activado"},
        {7, "IP: 192.168.100.100 (9)"}};
    for (const auto &[panel, texto] : textos)
        StatusBar1->FitPanel(panel, QString::fromUtf8(texto));
    setStatusBar(StatusBar1);
    // The memo is hidden at once and is never put into a layout here.
    MemoQRZ = new QPlainTextEdit(this);
    MemoQRZ->hide();
    // The fallback shows the title and text joined by " - " as a status bar message for 5000 ms.
    // It is set before the tray icons exist, and it uses StatusBar1, which was created above.
    TTrayIcon::setFallback([this](const QString &title, const QString &text) {
        StatusBar1->showMessage(title + " - " + text, 5000);
    });
    TrayIcon1 = new TTrayIcon(this);
    TrayIcon2 = new TTrayIcon(this);
    TrayIcon3 = new TTrayIcon(this);
    TrayIcon4 = new TTrayIcon(this);
    MensajeBarraTareas = new TTrayIcon(this);
    // The timer is single-shot, so each start gives one Timer3Timer call after 5 s. Nothing in
    // this file starts it.
    Timer3 = new QTimer(this);
    Timer3->setInterval(5000);
    Timer3->setSingleShot(true);
    onEvent(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
}

void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    General1 = bar->addMenu("&General");
    // General1Popup runs every time the menu is about to open, so the menu's items can be updated
    // just before they are seen.
    onEvent(General1, &QMenu::aboutToShow, this, [this] { General1Popup(); });
    AbrirCrear1 = item(General1, "&Abrir/Crear");
    onEvent(AbrirCrear1, &QAction::triggered, this, [this] { AbrirCrear1Click(); });
    Estacion1 = item(General1, "&Estación");
    Conexiones1 = General1->addMenu("&Conexiones");
    AccesoeQSL1 = item(Conexiones1, "Acceso eQSL");
    AccesoKJZ1 = item(Conexiones1, "Acceso KJZ");
    Sincronizar1 = Conexiones1->addMenu("Sincronizar");
    // Ticked while LAN sharing is on.
    Sincronizar1->menuAction()->setCheckable(true);
    // The group makes Master, Esclavo and Desactivado exclusive, and Desactivado starts ticked.
    auto *sync = new QActionGroup(this);
    Master1 = tick(Sincronizar1, "Master");
    Esclavo1 = tick(Sincronizar1, "Esclavo");
    Desactivado1 = tick(Sincronizar1, "Desactivado", true);
    for (QAction *a : {Master1, Esclavo1, Desactivado1})
        sync->addAction(a);
    PermitirQSOExterno1 = tick(Conexiones1, "Permitir acceso API");
    // The API toggle is created disabled.
    PermitirQSOExterno1->setEnabled(false);
    EnviaUDP1 = tick(Conexiones1, "Envía UDP (2334)");
    Correo1 = item(General1, "&Correo");
    ConfigurarCAT1 = item(General1, "&Configurar CAT");
    General1->addSeparator();
    EstiloNormal1 = tick(General1, "Modo Normal");
    EstiloOscuro1 = tick(General1, "Alto Contraste");
    // Both style actions are checkable but not grouped, and neither starts ticked. EstiloClick
    // receives the choice as a bool: true means high contrast.
    onEvent(EstiloNormal1, &QAction::triggered, this, [this] { EstiloClick(false); });
    onEvent(EstiloOscuro1, &QAction::triggered, this, [this] { EstiloClick(true); });
    General1->addSeparator();
    Salir1 = item(General1, "&Salir");
    onEvent(Salir1, &QAction::triggered, this, [this] { close(); });

    IntercambiodeLog1 = bar->addMenu("&Procesar Log");
    // The whole Procesar Log menu starts disabled, and Recalcular Puntos inside it is disabled on
    // its own as well.
    IntercambiodeLog1->setEnabled(false);
    ImportarADIF1 = item(IntercambiodeLog1, "Importar &ADIF");
    ImportarCabrillo1 = item(IntercambiodeLog1, "I&mportar Cabrillo");
    ExportarLog1 = item(IntercambiodeLog1, "&Exportar Log");
    ImprimirLog1 = item(IntercambiodeLog1, "Imprimir &Log");
    RecalcularPuntos1 = item(IntercambiodeLog1, "Recalcular Puntos");
    RecalcularPuntos1->setEnabled(false);
    DescargaMasivadeDB1 = item(IntercambiodeLog1, "Descarga Masiva de DB");
    ReEnumerarlog1 = item(IntercambiodeLog1, "Re-Enumerar log");

    ModosDigitales1 = bar->addMenu("&Modos Digitales");
    Mostrar1 = item(ModosDigitales1, "&Mostrar");
    onEvent(Mostrar1, &QAction::triggered, this, [this] { ModosDigitalesClick(); });
    Macros1 = item(ModosDigitales1, "M&acros");
    Configuracion1 = item(ModosDigitales1, "&Configuración");

    Herramientas1 = bar->addMenu("&Herramientas");
    ConfirmarPrintQSL1 = item(Herramientas1, "Confirmar/PrintQSL");
    ControlDXCC1 = item(Herramientas1, "Control de Entidades DXCC");
    ControlDivisionesCB1 = item(Herramientas1, "Control de Divisiones CB");
    QMenu *nube = Herramientas1->addMenu("Copias de Seguridad en la Nube");
    GuardarCopiaServidor1 = item(nube, "Guardar Copia de Seguridad en Servidor KJZ");
    DescargarCopiaServidor1 = item(nube, "&Descargar copia de Seguridad del Servidor del KJZ");
    QMenu *disco = Herramientas1->addMenu("Copia de Seguridad en Disco");
    CrearCopiaSeguridad1 = item(disco, "Crear Copia de Seguridad");
    RecuperarCopiaSeguridad1 = item(disco, "Recuperar Copia de Seguridad");
    PromocinRadio1 = Herramientas1->addMenu(QString::fromUtf8("Promoción Radio"));
    PromocinRadio1->setEnabled(false);
    Control1 = item(PromocinRadio1, "&Control");
    Pantalla1 = item(PromocinRadio1, "&Pantalla");
    // ICAO and colloquial code exclude each other, and ICAO starts ticked. The parent menu itself
    // is created disabled.
    auto *code = new QActionGroup(this);
    UsarCdigoICAO1 = tick(PromocinRadio1, "Usar Código ICAO", true);
    UsarCdigoColoquial1 = tick(PromocinRadio1, "Usar Código Coloquial");
    code->addAction(UsarCdigoICAO1);
    code->addAction(UsarCdigoColoquial1);
    QMenu *etiquetas = Herramientas1->addMenu("&Etiquetas");
    EtiquetarTodo1 = item(etiquetas, "&Etiquetar todo el Libro Actual");
    AbrirEtiquetado1 = item(etiquetas, "&Abrir Etiquetado");
    // Kept for the slave-mode locking; never shown.
    GeneraretiquetasdeQSL1 = item(etiquetas, "&Generar etiquetas de QSL");
    GeneraretiquetasdeQSL1->setVisible(false);
    DXSpiderCluster1 = item(Herramientas1, "DX Spider CLúster");
    LocatorCalculator1 = item(Herramientas1, "Locator Calculator");
    DescargaMasivadeQRZ1 = item(Herramientas1, "Descarga Masiva de QRZ");
    // This item is both hidden and disabled. It still shares its handler with the visible DB item
    // below.
    DescargaMasivadeQRZ1->setVisible(false);
    DescargaMasivadeQRZ1->setEnabled(false);
    // Both download items run DescargaMasivadeQRZ1Click.
    for (QAction *a : {DescargaMasivadeDB1, DescargaMasivadeQRZ1})
        onEvent(a, &QAction::triggered, this, [this] { DescargaMasivadeQRZ1Click(); });

    QMenu *ayuda = bar->addMenu("&Ayuda");
    ElKJZ1 = item(ayuda, "El KJZ");
    // The desktop opens kMakerSite with its default handler.
    onEvent(ElKJZ1, &QAction::triggered, this, [] { QDesktopServices::openUrl(QUrl(kMakerSite)); });
    Acercade1 = item(ayuda, "&Acerca de...");
    // Form16 comes from about_window.h and is shown modally.
    onEvent(Acercade1, &QAction::triggered, this, [] { Dialogs::showModal(Form16); });

    // This is the options menu opened by the Adicional button. Its five entries are independent
    // toggles, none starts ticked, and the MyeQSL one starts disabled.
    PopupMenu2 = new QMenu(this);
    EnviareQSL1 = tick(PopupMenu2, "Enviar &eQSL");
    DatosdeQRZcom2 = tick(PopupMenu2, "Datos de &QRZ.com");
    DatosdeQRZcom1 = tick(PopupMenu2, "Datos de &HamQTH");
    DatosdeMyeQSL1 = tick(PopupMenu2, "Datos de M&yeQSL (11M)");
    DatosdeMyeQSL1->setEnabled(false);
    ActivarComentario1 = tick(PopupMenu2, "Activar Comentario");

    PopupMenu1 = new QMenu(this);
    TamanoLog1 = PopupMenu1->addMenu(QString::fromUtf8("Tamaño Log"));
    // Six entries are made, for sizes 8, 10, ... 18, and the row height grows one pixel per point.
    // For example, size 8 gives height 15, 12 gives 19 and 18 gives 25. Both values are captured
    // by copy, so each action keeps its own pair.
    for (int size = 8; size <= 18; size += 2) {
        const int height = 15 + (size - 8);
        QAction *a = TamanoLog1->addAction("Fuente " + QString::number(size));
        onEvent(a, &QAction::triggered, this, [this, size, height] { FuenteClick(size, height); });
    }
    VerColumnas1 = item(PopupMenu1, "Ver &Columnas en el Log");
    ConfirmarImprimirQSL1 = item(PopupMenu1, "Confirmar/Imprimir QSL");
}

void TForm1::buildToolBar()
{
    QToolBar *bar = addToolBar("Herramientas");
    bar->setMovable(false);
    // Buttons appear on the bar in the order this is called. The hint becomes the tooltip and the
    // text is the visible caption.
    const auto button = [this, bar](const char *hint, const char *text) {
        auto *b = new QToolButton(bar);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        bar->addWidget(b);
        return b;
    };
    SpeedButton2 = button("Seleccionar libro de guardia", "Libro");
    onEvent(SpeedButton2, &QToolButton::clicked, this, [this] { AbrirCrear1Click(); });
    SpeedButton3 = button("Configuración del Operador", "Operador");
    bar->addSeparator();
    // No items are added here, so the box shows its placeholder while no item is current.
    ComboBox4 = new QComboBox(bar);
    ComboBox4->setToolTip("Ordenar Log por...");
    ComboBox4->setPlaceholderText("Ordenar Log por...");
    bar->addWidget(ComboBox4);
    ComboBox5 = new QComboBox(bar);
    // "Asc." is first, so ascending is the initial order.
    ComboBox5->addItems({"Asc.", "Des."});
    bar->addWidget(ComboBox5);
    bar->addSeparator();
    SpeedButton4 = button("Modos Digitales", "Digi");
    onEvent(SpeedButton4, &QToolButton::clicked, this, [this] { ModosDigitalesClick(); });
    SpeedButton5 = button("Control del Transceptor", "CAT");
    onEvent(SpeedButton5, &QToolButton::clicked, this, [this] { ControlTransceptorClick(); });
    SpeedButton6 = button("Gestión de eQSL.cc", "eQSL");
    SpeedButton9 = button("Cola Impresión de etiquetas", "Etiquetas");
    SpeedButton11 = button("DX Spider Clúster", "Clúster");
    // The label is created first but added after the separator, so the separator divides the
    // buttons from the label. "--:--" shows until something sets a time.
    Label33 = new QLabel("--:--", bar);
    bar->addSeparator();
    bar->addWidget(Label33);
}

void TForm1::AbrirCrear1Click()
{
    // The method returns without doing anything when slaveGuard returns true; the guard's message
    // asks the user to disconnect from the master first.
    if (slaveGuard("Antes tienes que desconectarte del Master..."))
        return;
    // Tguardando::Create gets the grid and rutagrd before the chooser dialog Form19 opens modally.
    Tguardando::Create(StringGrid1, rutagrd);
    Dialogs::showModal(Form19);
}

