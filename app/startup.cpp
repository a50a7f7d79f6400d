#include "app/startup.h"

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/open_window.h"
#include "app/splash_window.h"
#include "core/grid/calls_window.h"
#include "core/grid/log_book.h"
#include "core/geo/cb_statistics_window.h"
#include "core/logbook/contest_wizard.h"
#include "core/geo/data_window.h"
#include "core/geo/dxcc_window.h"
#include "core/geo/locator_calculator_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/qso_edit_window.h"
#include "core/geo/station_window.h"
#include "core/grid/visible_columns_window.h"
#include "radio/cluster/cluster_window.h"
#include "radio/promotion/promotion_panel.h"
#include "radio/promotion/promotion_screen.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/digital/memory_dialog.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"
#include "exchange/callbooks/bulk_lookup_window.h"
#include "exchange/callbooks/call_pages.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/connecting_window.h"
#include "exchange/callbooks/external_services_window.h"
#include "exchange/backup/cloud_backup_window.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "exchange/eqsl/eqsl_card_window.h"
#include "exchange/eqsl/eqsl_panel_window.h"
#include "exchange/callbooks/contact_boxes_lookup.h"
#include "exchange/callbooks/row_lookups.h"
#include "core/geo/station_geography.h"
#include "core/qso/qso_outlets.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/paths.h"
#include "exchange/export/export_window.h"
#include "exchange/lan/master_address_window.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "exchange/import/cabrillo_preview_window.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet_window.h"
#include "printing/listing/print_log_window.h"
#include "printing/qsl/mail_settings_window.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_info_window.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QLibraryInfo>
#include <QProgressBar>
#include <QLabel>
#include <QTranslator>
#include <vector>

namespace {
std::vector<QWidget *> g_windows;

// Qt's own texts (standard buttons, file dialogs) in Spanish, as the program's.
void installQtTranslation()
{
    static QTranslator *qtbase = nullptr;
    if (qtbase)
        return;
    qtbase = new QTranslator(qApp);
    if (qtbase->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
}

template<class W>
W *create()
{
    auto *w = new W(Form1);
    w->setWindowFlag(Qt::Window);
    g_windows.push_back(w);
    return w;
}

void installCallbookSessions()
{
    const QString ini = programPath("config.ini");
    Callbooks = new CallbookSessions(
        {Form1->DatosdeQRZcom1, Form1->DatosdeQRZcom2, Form1->DatosdeMyeQSL1, Form1->StatusBar1, Form43,
         [ini](const QString &key, const QString &value) { Form1->grabakey(ini, key, value); },
         [] { return Form1->conexion_kjz == 1; }},
        Form1);
    auto *lookups = new RowLookups(
        {Form1->StringGrid1->Model(), Form1->DatosdeQRZcom1, Form1->DatosdeQRZcom2,
         [](const QString &locator) {
             Form1->Label7->setText(damedistancia(locator));
             Form1->Label6->setText(locator);
         }},
        Callbooks, Form1);
    qsoOutlets().datosRemotos = [lookups = QPointer<RowLookups>(lookups)](const RowIdentity &id, int row) {
        if (lookups)
            lookups->automatic(id, row);
    };
    qsoOutlets().descargarInfo = [] {
        if (Callbooks && Form5)
            lookUpContactBoxes(Form5->Edit1->text(),
                               {Form5->Edit5, Form5->Edit6, Form5->Edit7, Form5->Edit8, Form5->Edit9, Form5->Edit10,
                                Form5->Edit11, Form5->Edit12},
                               Callbooks, Form5, Form1->MemoQRZ);
    };
    const auto openPage = [](CallPage page) {
        const int row = Form1->StringGrid1->Row();
        if (row < 1 || row >= Form1->StringGrid1->RowCount() - 1)
            return;
        if (!openCallPage(page, Form1->StringGrid1->Cells(1, row)))
            Form1->StatusBar1->SetPanel(5, noMyEqslAddressText());
    };
    QObject::connect(Form1->QRZcom1, &QAction::triggered, lookups, [openPage] { openPage(CallPage::Qrz); });
    QObject::connect(Form1->HamQTHcom1, &QAction::triggered, lookups, [openPage] { openPage(CallPage::HamQth); });
    QObject::connect(Form1->VerenMyeQSL1, &QAction::triggered, lookups, [openPage] { openPage(CallPage::MyEqsl); });
    QObject::connect(Form1->PopupMenu1->addAction("Descargar Info HamQTH"), &QAction::triggered, lookups,
                     [lookups] { lookups->hamQthOnly(Form1->StringGrid1->Row()); });
    QObject::connect(Form1->PopupMenu1->addAction("Descargar Info QRZ.com"), &QAction::triggered, lookups,
                     [lookups] { lookups->qrzOnly(Form1->StringGrid1->Row()); });
}

// The open log book and the main window's parts they use, to the windows of
// the log book, the import and export, the LAN, the backups, eQSL, the
// callbooks and printing.
void handOverLogBook()
{
    LogBook *libro = Form1->libro.get();
    Form17->libro = libro;
    Form35->log = &libro->cells();
    Form9->libro = libro;
    Form9->libroAbierto = [] {
        LibroExportado l;
        l.indicativo = Form1->Label40->text();
        l.nombre = Form1->Label49->text();
        l.concurso = !Form1->Panel11->isHidden();
        l.multibanda = Form1->multibanda == 1;
        l.multioperador = Form1->multioperador == 1;
        l.banda = Form1->ComboBox1->currentText();
        l.puntos = Form1->StringGrid2->Cells(8, 1);
        l.multiplicadores = Form1->StringGrid2->Cells(8, 2);
        l.fc = Form1->fc;
        return l;
    };
    const DestinoImportacion destino{&libro->cells(), [] { Form1->empiezaImportacion(); },
                                     [](const GridModel *filas) { return Form1->terminaImportacion(filas); }};
    Form38->destino = destino;
    Form40->destino = destino;

    Form50->lan = Form1->lan;

    const auto conexionClub = [](bool si) { Form1->conexion_kjz = si ? 1 : 0; };
    Form21->estado = Form1->StatusBar1;
    Form21->conectado = conexionClub;
    Form22->rejilla = Form1->StringGrid1;
    Form22->reabre = [](const QString &parametros) { Form1->reabreLibro(parametros); };

    Form26->libro = libro;

    Form42->estado = Form1->StatusBar1;
    Form42->conectado = conexionClub;
    Form47->log = &libro->cells();
    Form47->muestraLocator = [](const QString &locator) { Form1->Label7->setText(damedistancia(locator)); };

    Form28->log = &libro->cells();
    Form29->indicativoLibro = [] { return Form1->Label40->text(); };
    Form45->setLibro(libro);
    Form45->operador = [] { return Form1->ComboBox3->currentText(); };
}

void progress(int value, bool process)
{
    Form36->ProgressBar1->setValue(qMin(value, Form36->ProgressBar1->maximum()));
    if (process)
        QApplication::processEvents();
}
} // namespace

void createWindows(const std::function<void(const QString &)> &onPhase)
{
    const auto phase = [&onPhase](const char *text) {
        Form36->Label1->setText(QString::fromUtf8(text));
        QApplication::processEvents();
        if (onPhase)
            onPhase(Form36->Label1->text());
    };

    installQtTranslation();
    g_windows.push_back(new TForm1);
    create<TForm47>();
    create<TForm48>();
    create<TForm49>();
    create<TForm52>();
    create<TForm54>();
    create<TForm42>();
    create<TForm55>();
    create<TForm44>();
    create<TForm45>();
    create<TForm43>();
    installCallbookSessions();
    new TForm36;
    create<TForm38>();
    create<TForm39>();
    create<TForm40>();
    Form36->show();
    Form36->repaint();
    progress(15, false);

    phase("Cargando Ventanas");
    create<TForm2>();
    create<TForm3>();
    create<TForm4>();
    create<TForm5>();
    create<TForm6>();
    progress(30, false);
    phase("Cargando DX CLúster");
    create<TForm7>();
    create<TForm8>();
    create<TForm9>();
    create<TForm10>();
    create<TForm11>();
    phase("Cargando Macros");
    progress(37, true);
    create<TForm12>();
    create<TForm13>();
    progress(45, false);
    phase("Cargando Entitades y Divisones");
    create<TForm14>();
    create<TForm17>();
    create<TForm16>();
    create<TForm18>();
    create<TForm19>();
    create<TForm21>();
    create<TForm22>();
    progress(60, false);
    phase("Cargando Configuraciones");
    create<TForm25>();
    create<TForm24>();
    create<TForm26>();
    create<TForm27>();
    create<TForm28>();
    progress(75, true);
    create<TForm29>();
    phase("Cargando Gestores de QSL´s");
    create<TForm33>();
    create<TForm34>();
    progress(90, true);
    create<TForm35>();
    create<TForm37>();
    create<TForm50>();
    handOverLogBook();
    Form1->connectEqsl();
    Form1->connectBackups();
    phase("Cargando Gestores de Servicios Externos");
    progress(100, true);
}

void destroyWindows()
{
    delete Form36;
    Form36 = nullptr;
    for (auto it = g_windows.rbegin(); it != g_windows.rend(); ++it) {
        if (*it != Form1)
            delete *it;
    }
    g_windows.clear();
    if (Form1)
        Form1->releaseSettings();
    delete Form1;
}
