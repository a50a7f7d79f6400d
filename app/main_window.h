#pragma once
#include "core/grid/open_log_file.h"
#include "core/qso/new_qso_row.h"

#include <QColor>
#include <QHostAddress>
#include <QMainWindow>
#include <QList>
#include <QString>
#include <deque>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PaintGate;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TStringGrid;
class TStatusBar;
class TTrayIcon;
class ClickableImage;
class ApiServer;
class UdpInput;
class UdpOutput;
class ProgramPorts;
class Backups;
class LanServer;
class LanClient;
class LanSharing;
class FtpServer;
class GridModel;
struct RowIdentity;

class LogBook;

// The main window. Its methods belong to many concerns: the shell, the menus'
// wiring and the carrying out of the ports' texts live here in app/, the log
// grid, QSO entry, log books and scoring in core/, and so on. The ports, the
// LAN, the backups and eQSL are objects of their own in exchange/; the
// window's handlers of their menu items forward to them.

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // ---- shell: settings, start, close, styles, notices ----
    QString leekey(const QString &ruta, const QString &nombre);
    void grabakey(const QString &ruta, const QString &nombre, const QString &dato);
    // A setting only the next start reads that changes often (LastFreq): written
    // when it changes, at most once a second, and when the settings are released.
    void grabakeyDiferida(const QString &nombre, const QString &dato);
    static QString GetAppVersion();
    void MensajeTray(TTrayIcon *icon, const QString &titulo, const QString &mensaje);
    void ActualizarMarcasEstilo();
    void FormCreate();
    void FormShow();
    // True when the window may close.
    bool FormCloseQuery();
    // The settings object ends after every window is gone.
    void releaseSettings();
    // The caption shared by the main window title, splash and about window.
    static QString releaseName();

    int maximizado = 0;
    int esmgm = 0;
    int conexion_kjz = 0;
    QString ComentarioPermanente;
    QString Permanente = QStringLiteral("0");

    // Menus (top-level menus are QMenu, items QAction).
    QMenu *General1 = nullptr;
    QAction *AbrirCrear1 = nullptr;
    QAction *Estacion1 = nullptr;
    QMenu *Conexiones1 = nullptr;
    QAction *AccesoeQSL1 = nullptr;
    QAction *AccesoKJZ1 = nullptr;
    QMenu *Sincronizar1 = nullptr;
    QAction *Master1 = nullptr;
    QAction *Esclavo1 = nullptr;
    QAction *Desactivado1 = nullptr;
    QAction *PermitirQSOExterno1 = nullptr;
    QAction *EnviaUDP1 = nullptr;
    QAction *Correo1 = nullptr;
    QAction *ConfigurarCAT1 = nullptr;
    QAction *EstiloNormal1 = nullptr;
    QAction *EstiloOscuro1 = nullptr;
    QAction *Salir1 = nullptr;
    QMenu *IntercambiodeLog1 = nullptr;
    QAction *ImportarADIF1 = nullptr;
    QAction *ImportarCabrillo1 = nullptr;
    QAction *ExportarLog1 = nullptr;
    QAction *ImprimirLog1 = nullptr;
    QAction *RecalcularPuntos1 = nullptr;
    QAction *DescargaMasivadeDB1 = nullptr;
    QAction *ReEnumerarlog1 = nullptr;
    QMenu *ModosDigitales1 = nullptr;
    QAction *Mostrar1 = nullptr;
    QAction *Macros1 = nullptr;
    QAction *Configuracion1 = nullptr;
    QMenu *Herramientas1 = nullptr;
    QAction *ConfirmarPrintQSL1 = nullptr;
    QAction *ControlDXCC1 = nullptr;
    QAction *ControlDivisionesCB1 = nullptr;
    QAction *GuardarCopiaServidor1 = nullptr;
    QAction *DescargarCopiaServidor1 = nullptr;
    QAction *CrearCopiaSeguridad1 = nullptr;
    QAction *RecuperarCopiaSeguridad1 = nullptr;
    QMenu *PromocinRadio1 = nullptr;
    QAction *Control1 = nullptr;
    QAction *Pantalla1 = nullptr;
    QAction *UsarCdigoICAO1 = nullptr;
    QAction *UsarCdigoColoquial1 = nullptr;
    QAction *EtiquetarTodo1 = nullptr;
    QAction *AbrirEtiquetado1 = nullptr;
    QAction *DXSpiderCluster1 = nullptr;
    QAction *LocatorCalculator1 = nullptr;
    QAction *DescargaMasivadeQRZ1 = nullptr; // "Descarga Masiva de QRZ", hidden and disabled
    QAction *ElKJZ1 = nullptr;
    QAction *Acercade1 = nullptr;
    // Options menu of the entry panel ("۸ - Adicional").
    QMenu *PopupMenu2 = nullptr;
    QAction *EnviareQSL1 = nullptr;
    QAction *DatosdeQRZcom2 = nullptr; // "Datos de &QRZ.com"
    QAction *DatosdeQRZcom1 = nullptr; // "Datos de &HamQTH"
    QAction *DatosdeMyeQSL1 = nullptr;
    QAction *ActivarComentario1 = nullptr;
    // Popup menu of the log grid.
    QMenu *PopupMenu1 = nullptr;
    QMenu *TamanoLog1 = nullptr;
    QAction *VerColumnas1 = nullptr;
    QAction *ConfirmarImprimirQSL1 = nullptr;

    // Tool bar.
    QToolButton *SpeedButton2 = nullptr;  // "Seleccionar libro de guardia"
    QToolButton *SpeedButton3 = nullptr;  // "Configuración del Operador"
    QToolButton *SpeedButton4 = nullptr;  // "Modos Digitales"
    QToolButton *SpeedButton5 = nullptr;  // "Control del Transceptor"
    QToolButton *SpeedButton6 = nullptr;  // "Gestión de eQSL.cc"
    QToolButton *SpeedButton9 = nullptr;  // "Cola Impresión de etiquetas"
    QToolButton *SpeedButton11 = nullptr; // "DX Spider Clúster"
    QComboBox *ComboBox4 = nullptr;       // "Ordenar Log por..."
    QComboBox *ComboBox5 = nullptr;       // "Asc." / "Des."
    QLabel *Label33 = nullptr;            // UTC clock

    ClickableImage *Image1 = nullptr;
    TStatusBar *StatusBar1 = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    TTrayIcon *TrayIcon2 = nullptr;
    TTrayIcon *TrayIcon3 = nullptr;
    TTrayIcon *TrayIcon4 = nullptr;
    TTrayIcon *MensajeBarraTareas = nullptr;
    QTimer *Timer3 = nullptr;

    // ---- log grid (core/) ----
    TStringGrid *StringGrid1 = nullptr;
    // The log book's data beside the grid's cells: serial, statistics, score.
    std::unique_ptr<LogBook> libro;
    QWidget *PanelLog = nullptr;          // the grid with its search and statistics column
    QLineEdit *Edit6 = nullptr;           // "Buscar Indicativo:"
    QListWidget *ListBox1 = nullptr;      // search list
    QColor colorlista = Qt::black;        // colour of the search list's items
    QPushButton *Button1 = nullptr;       // hidden: refreshes the statistics
    QLabel *Label37 = nullptr;            // "Contactos:"
    QLabel *Label34 = nullptr;            // "DXCCs:"
    QLabel *Label42 = nullptr;            // "Continentes:"
    QLabel *Label44 = nullptr;            // "Zonas CQ:"
    QLabel *Label46 = nullptr;            // "Zonas ITU:"
    QLabel *Label61 = nullptr;            // "Enviados:"
    QLabel *Label64 = nullptr;            // sent, "Digital:"
    QLabel *Label65 = nullptr;            // sent, "Tarjeta:"
    QLabel *Label57 = nullptr;            // "Confirmados:"
    QLabel *Label58 = nullptr;            // confirmed, "Digital:"
    QLabel *Label59 = nullptr;            // confirmed, "Tarjeta:"
    QAction *EditarQSO1 = nullptr;
    QAction *EliminarQSO1 = nullptr;
    QAction *QSLEnviada1 = nullptr;
    QAction *QSLRecibida1 = nullptr;
    QAction *eQSLEnviada1 = nullptr;
    QAction *eQSLRecibida1 = nullptr;
    QAction *EnviarleeQSL1 = nullptr;
    QAction *EnviarleMyeQSL1 = nullptr;
    QAction *VerenMyeQSL1 = nullptr;
    QAction *QRZcom1 = nullptr;            // "Ver en QR&Z.com"
    QAction *HamQTHcom1 = nullptr;         // "Ver en &HamQTH.com"
    QAction *EnviaraColadeImpresin1 = nullptr;
    int FLastRowInfo = -1;
    // True while a command from a LAN peer is carried out: no command is sent then.
    bool FProcesandoRemoto = false;

    // Writes the grid to its file, replacing it atomically, after every earlier
    // save of that file; false (reported) on failure, false and nothing written for an empty path.
    bool SaveStringGrid(TStringGrid *grid, const QString &fileName);
    // Reads a grid file into the grid. A damaged file shows "Este log contiene
    // errores..." and leaves the grid as it was; an unreadable file leaves it too
    // and gives its reason in error. True when loaded.
    bool LoadStringGrid(TStringGrid *grid, const QString &fileName, QString *error = nullptr);
    // A finished save: a failure goes to status panel 5 and, once per run of failures, a message.
    void resultadoGuardado(const QString &path, bool ok, const QString &error);
    void BorraLog();
    void colocacolumnas();
    void AutoSizeCol(TStringGrid *grid, int column);
    // Rows from the first non-fixed row to RowCount-2 of any grid; by = ascending.
    void Sortgrid(TStringGrid *grid, int SortCol, bool by);
    void QuickSort(TStringGrid *grid, int Column, int L, int R);
    void DeleteRow(TStringGrid *grid, int ARow);
    void dameconfirmados();
    void Button1Click();
    void compruebabuscar(const QString &indi);
    // One ADIF-style field: "<tipo:length>dato ".
    static QString adif(const QString &tipo, const QString &dato);
    void ordenaLog();
    void ListBox1DblClick();
    void StringGrid1SelectCell(int row);
    // Right button released over the grid; false when no popup is due there.
    bool StringGrid1MouseUp(const QPoint &pos);
    // Steps of the popup for a QSO row: select it and set the items' enabling.
    void preparaPopup(int row);
    void EditarQSO1Click();
    void EliminarQSO1Click();
    void ReEnumerarlog1Click();
    // "QSL Enviada" (14), "QSL Recibida" (15), "eQSL Enviada" (17), "eQSL Recibida" (18).
    void marcaQSL(int column);
signals:
    // A QSO row other than the last shown was selected: the current-contact
    // panel shows "--" and its lookup starts for that row.
    void contactoSeleccionado(int row, const QString &call, const QString &band);
    // The grid was cleared: the operator selector and the current-contact panel reset.
    void logBorrado();
    // "&Editar QSO" or a double click on a QSO row: hand the row to the edit window.
    void editarQSO(int row);
public:

    // ---- callbooks (exchange/callbooks/) ----
    // "Descarga Masiva de DB" and "Descarga Masiva de QRZ".
    void DescargaMasivadeQRZ1Click();
    // The entry panel's "QRZ": the call's page at QRZ.com, or at MyeQSL on 11M.
    void SpeedButton10Click();
    QPlainTextEdit *MemoQRZ = nullptr; // hidden: what "Descargar Info" asked and got

    // ---- QSO entry panel (core/) ----
    QFrame *Panel3 = nullptr;
    QLineEdit *Edit1 = nullptr;   // call
    QLineEdit *Edit2 = nullptr;   // received report
    QLineEdit *Edit3 = nullptr;   // sent report
    QLineEdit *Edit4 = nullptr;   // frequency
    QLineEdit *Edit5 = nullptr;   // received exchange
    QComboBox *ComboBox1 = nullptr; // band
    QComboBox *ComboBox2 = nullptr; // mode
    QComboBox *ComboBox3 = nullptr; // operator
    QLineEdit *MaskEdit1 = nullptr; // QSO time hh:nn
    QLineEdit *MaskEdit2 = nullptr; // QSO date yyyy/mm/dd
    QCheckBox *CheckBox1 = nullptr; // "En Tiempo Real"
    QCheckBox *CheckBox2 = nullptr; // Enter in the call box adds
    QPushButton *SpeedButton1 = nullptr; // "&Añadir QSO"
    QToolButton *SpeedButton10 = nullptr; // "QRZ", beside the call box
    QLabel *Label39 = nullptr;      // "QSO Añadido"
    QTimer *Timer1 = nullptr;       // UTC clock, 300 ms
    QTimer *Timer2 = nullptr;       // hides Label39 after 5 s
    QList<QFrame *> lineasVerdes;   // guide lines between call box and add button
    QList<QFrame *> lineasRojas;
    // Current contact ("Contacto Actual").
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLabel *Label22 = nullptr, *Label24 = nullptr, *Label26 = nullptr, *Label28 = nullptr;

    // Received-record fields: the next add prefers them to the panel and empties them.
    QString horasocket, fechasocket, bandasocket, modosocket, recibidasocket, enviadasocket;
    QString operadorsocket, gridsquare, freqsocket, comment;
    // A received record carries its own report (maybe empty) in the report box:
    // the next add takes it as it is, without the check meant for typing.
    bool rstEnviadoSocket = false, rstRecibidoSocket = false;
    // A received record carries its own frequency, maybe none: the next add
    // never takes the box's, which another QSO left there.
    bool freqRegistroSocket = false;
    QString fechamultiea;

    void SpeedButton1Click();
    void CambioBanda();
    void compruebapartereves(const QString &indi);
    void damedatos(const QString &indi, const QString &banda);
    void ComboBox1Change();
    void ComboBox2Change();
    void Edit1Enter();
    void Edit1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void Timer1Timer();
    void Timer2Timer();
    void ActivarComentario1Click();
    // Writes the current-contact labels ("--" for empty texts).
    void muestraContacto(const QString &prefijo, const QString &nombre, const QString &itu, const QString &cq,
                         const QString &conti, const QString &dxcc, const QString &horaLocal,
                         const QString &locator, const QString &distancia, const QString &rumboInicial,
                         const QString &rumboFinal, const QString &rumboMedio);
    void limpiaContacto();
    // Sends a command message to LAN peers by the sharing rules; the texts name the failures.
    void enviaComandoLan(const QString &texto, const QString &errorEnvio, bool avisaSinConexion);
    // Sharing is on as master or slave: this station's changes go to its LAN peers.
    bool compartiendoLan() const;
    // This station's open log book changed: a master tells its slaves, which hold
    // the old one, to disconnect (DESCONECTAR), and sharing is switched off.
    void despideEsclavos();
    // Copies the score grid into the log book's parameters and saves them.
    void guardaPuntuacionEnParametros();

    // ---- log books and scoring (core/) ----
    QFrame *Panel11 = nullptr;
    TStringGrid *StringGrid2 = nullptr;
    QLabel *Label67 = nullptr; // "PUNTOS: ..."
    QLabel *Label68 = nullptr; // the log grid's "Buscar Indicativo:", shown with the score panel
    // Contest fields of the open log book.
    QString puntosea = QStringLiteral("0");
    QString puntosdx = QStringLiteral("0");
    QString multidx = QStringLiteral("0");
    QString multimatricula = QStringLiteral("0");
    QString multiea = QStringLiteral("0");
    QString indicativomulti;
    QString indicativopuntos = QStringLiteral("0");
    QString intercambio; // "numeral": the QSO serial is the exchange
    int multioperador = 0;
    int multibanda = 0;
    int distritos = 0;
    int distritosea = 0;
    int progresivo = 1; // serial of the next QSO
    double fc = 0;
    // Bands and modes chosen in the contest export wizard.
    QStringList bandas;
    QStringList modos;

    void recalcula(const QString &indi, const QString &banda, const QString &fecha, const QString &matricula,
                   int inicio);
    void sumapuntos();
    void sumamultiplicador();
    QString damematri(const QString &dato);
    void RecalcularPuntos1Click();
    // Opens logs/<log>.zqe for the LAN slave.
    void AbreLog(const QString &log);
    // The opening shared by the chooser and AbreLog. Both files are read and
    // checked first; on failure the message is shown and the open log stays.
    bool abreLibro(const QString &parametersPath);
    // The window title with the open log book's name.
    void tituloLibro();
    // Score panel, score label and "Recalcular Puntos" for a contest log or not.
    void muestraPuntuacion(bool concurso);
    // Score grid without bands, totals "0".
    void limpiaPuntuacion();
    // Entry panel and menus of an open log book; the API starts when allowed.
    void activaLibro();
    // Wires the log-book menu items (after the menus exist).
    void connectLogBookMenu();

    // The log book's labels in the entry panel.
    QLabel *Label40 = nullptr;      // station callsign of the log
    QLabel *Label49 = nullptr;      // log name
    QLabel *Label50 = nullptr;      // "DME: " code

    // Handlers of the shell.
    void AbrirCrear1Click();
    void EstiloClick(bool oscuro);
    void FuenteClick(int size, int height);
    void Image1DblClick();
    void Timer3Timer();
    void General1Popup();
    // Refused while this station is a LAN slave: shows the message and returns true.
    bool slaveGuard(const QString &mensaje);
    bool esEsclavo() const;
    void ModosDigitalesClick();
    void ControlTransceptorClick();

    // ---- station and geography (core/) ----
    // Vincenty's inverse method in double precision: metres, and the initial
    // bearing in radians (-pi..pi) in rumbo; coincident points give 0 and 0.
    double distVincenty(double lat1, double lon1, double lat2, double lon2, double &rumbo) const;
    // "&Estación", "Configuración del Operador", the DXCC and CB controls and
    // the locator calculator.
    void connectStationMenus();

    // ---- program ports (exchange/ports/) ----
    ApiServer *ServerSocket2 = nullptr;  // TCP 52001
    UdpInput *IdUDPServer1 = nullptr;    // UDP 2333, read on its own thread
    UdpOutput *IdUDPClient1 = nullptr;   // UDP 2334
    ProgramPorts *puertos = nullptr;     // the three above and their menu items
    // One received command message; a received ADIF record. User-interface thread,
    // one at a time in arrival order (the received-text queue calls them).
    // False when the message was refused (nothing carried out).
    bool ProcesarQSODesdeCadenaTCP_External(const QString &Datos);
    void ProcesarQSODesdeCadenaUDP(const QString &Datos);
    // Listener thread: the datagram becomes text and is queued.
    void IdUDPServer1UDPRead(const QByteArray &datagrama);
    // A whole message framed from an API connection is queued.
    void ServerSocket2ClientRead(const QString &mensaje);
    void PermitirQSOExterno1Click();
    void EnvaUDP23341Click();
    // Both API ports on (already listening counts); on failure both are off.
    bool abreApi();
    void cierraApi();
    // Empties the ten received-record fields before a received text fills them.
    void vaciaPendientes();
    // Creates the ports, wires their menu items and installs their outlets.
    void connectPorts();
    // ---- LAN sharing (exchange/lan/) ----
    LanServer *ServerSocket1 = nullptr;  // TCP 52008, the master's
    LanClient *ClientSocket1 = nullptr;  // the slave's connection to the master
    FtpServer *IdFTPServer2 = nullptr;   // the master's read-only file server
    LanSharing *lan = nullptr;           // the three above and the sharing menu
    int SocketOrigen = 0;                 // on the master, the slave a message came from
    void Master1Click();
    void Esclavo1Click();
    void Desactivado1Click();
    void ProcesarQSORecibidoDesdeMaster(const QString &texto);
    void ProcesarQSORecibidoDesdeEsclavoEnMaster(const QString &texto, int origen);
    // An address that logged in to the LAN file server may open a message connection.
    void permiteEsclavo(const QHostAddress &direccion);
    // The slave-locked menu items.
    void habilitaMenusEsclavo(bool habilitar);
    // Creates the LAN sharing and wires its menu.
    void connectLan();
    // ---- import and export of log files (exchange/) ----
    void ImportarADIF1Click();
    void ImportarCabrillo1Click();
    void ExportarLog1Click();
    // True while an import adds its rows: no other log book is opened, and
    // adds (typed or received) wait until it ends.
    bool importando() const { return m_importando; }
    void empiezaImportacion();
    // Appends the rows after the last QSO in one step and saves the log at
    // once; when that fails the log is put back as it was, the failure is told
    // and false returned (also for no rows: the import failed before). Then
    // the adds that waited run.
    bool terminaImportacion(const GridModel *filas);
    // ---- labels and the log listing (printing/) ----
    // "Imprimir &Log": the listing of the open log book in its print window.
    void ImprimirLog1Click();
    QAction *GeneraretiquetasdeQSL1 = nullptr; // hidden "&Generar etiquetas de QSL"
    QMenu *PopupMenuEtiquetas = nullptr;       // the label tool button's menu
    QAction *Etiquetartodoellibroactual2 = nullptr;
    QAction *AbrirColadeImpresin1 = nullptr;
    QAction *LimiparColadeImpresin1 = nullptr;
    // The whole log book into the label queue, with the operator on every row.
    void GeneraretiquetasdeQSL1Click();
    void AbrirEtiquetado1Click();
    // The current log row to the end of the label queue.
    void EnviaraColadeImpresin1Click();
    void LimiparColadeImpresin1Click();
    // "Cola Impresión de etiquetas": refused to a LAN slave, else the queue menu.
    void SpeedButton9Click();
    // Wire the label items and "Imprimir &Log" (after the menus and tool bar exist).
    void connectLabelMenus();
    void connectListingMenu();
    // "Confirmar/PrintQSL" and the popup's "Confirmar/Imprimir QSL": the card designer; "&Correo": the mail settings.
    void ConfirmarPrintQSL1Click();
    void Correo1Click();
    void connectQslMenus();

    // ---- eQSL upload and club-server backups (exchange/eqsl/, exchange/backup/) ----
    // One QSO to eQSL; with no eQSL user it asks for the account unless the automatic upload is on.
    void SubirEqslFila(const RowIdentity &id, int row, const QString &comentario);
    void EnviarleeQSL1Proc();
    void EnviareQSL1Click();
    void StatusBar1DblClick();
    void N10Click(); // "Guardar Copia de Seguridad en Servidor KJZ"
    void DescargarcopiadeSeguridaddelServidordelKJZ1Click();
    void CrearCopiadeSeguridaddetodo1Click();
    void RecuperarCopiadeSeguridad1Click();
    // Wire the eQSL and backup items (after every window exists).
    void connectEqsl();
    void connectBackups();
    Backups *copias = nullptr;
    // The open log book opened again from disk after its files were replaced;
    // a master's slaves are sent away.
    void reabreLibro(const QString &parametros);

signals:
    // "De verdad quieres salir?" was answered Yes: servers and clients stop.
    void closingConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void buildMenus();
    void buildToolBar();
    // Each of these is defined with its concern.
    void buildLogGrid();
    void connectLogGrid();
    void buildEntryPanel();
    void buildScorePanel();
    void connectEntryPanel();
    void connectLogExchangeMenu();
    // The add proper, for one request taken from the queue.
    void anadeQso(const QsoEntrada &entrada);
    // Validates the panel and takes what the add needs; false when refused.
    bool tomaEntrada(QsoEntrada &entrada);
    void rechazaEntrada(QLineEdit *caja, const QString &motivo);
    // Runs the adds waiting in order, the panel's first when asked.
    void anadeEnOrden(bool conPanel);

    bool m_shown = false;
    // Adds requested while one runs wait here, in order.
    std::deque<QsoEntrada> m_altasPendientes;
    // Holds the window's paints while adds run; made at the first add.
    PaintGate *m_pintura = nullptr;
    bool m_anadiendo = false;
    bool m_importando = false;
};

extern TForm1 *Form1;
