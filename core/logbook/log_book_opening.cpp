#include "app/main_window.h"

#include "core/grid/log_grid_files.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/qso_outlets.h"
#include "core/logbook/scoring.h"
#include "exchange/ports/received_texts.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/paths.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

bool readOperatorCount(const QString &text, int &n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= logbook::kMaxOperators;
}

// The log book's own band list (lines 52-72), or the defaults.
void loadBands(QComboBox *c, const QStringList &lines)
{
    const QString first = lines.value(logbook::kLineFirstBand);
    if (first == "--" || first.isEmpty()) {
        fillSelector(c, logbook::defaultBands(), 3);
        return;
    }
    QStringList bands;
    for (int i = 0; i < logbook::kBandLines; ++i) {
        const QString b = lines.value(logbook::kLineFirstBand + i);
        if (b != "--")
            bands << b;
    }
    fillSelector(c, bands, 0);
}

} // namespace

void TForm1::tituloLibro()
{
    const QString grid = QFileInfo(rutagrd).fileName();
    setWindowTitle("KJZ Desktop" + GetAppVersion() + " (Beta) " + releaseName() + " [" + grid.left(grid.size() - 4)
                   + "]");
}

void TForm1::muestraPuntuacion(bool concurso)
{
    Panel11->setVisible(concurso);
    Label67->setVisible(concurso);
    Label68->setVisible(concurso);
    if (concurso)
        Label67->setText("PUNTOS: 000");
    RecalcularPuntos1->setEnabled(concurso);
}

void TForm1::limpiaPuntuacion()
{
    for (int c = 1; c <= 7; ++c)
        for (int r = 0; r <= 2; ++r)
            StringGrid2->SetCells(c, r, QString());
    StringGrid2->SetCells(8, 1, "0");
    StringGrid2->SetCells(8, 2, "0");
}

void TForm1::activaLibro()
{
    Panel3->setEnabled(true);
    IntercambiodeLog1->setEnabled(true);
    ModosDigitales1->setEnabled(true);
    PromocinRadio1->setEnabled(true);
    tituloLibro();
    PermitirQSOExterno1->setEnabled(true);
    Sincronizar1->setEnabled(true);
    const std::function<bool()> &activaApi = qsoOutlets().activaApi;
    if (leekey(programPath("config.ini"), "QSOExterno") == "TRUE" && activaApi) {
        if (activaApi()) {
            StatusBar1->SetPanel(4, "API Escuchando");
            PermitirQSOExterno1->setChecked(true);
            MensajeTray(Form19->TrayIcon1, "KJZDesktop (conexiones)",
                        "API activado, ahora puede recibir datos desde un software externo...");
            Form19->Timer1->start();
        } else {
            Dialogs::showMessage("No se puede activar el sistema API para interactuar con otros programas (JTDX, "
                                 "WSJTD, etc...). Compruebe que el firewall no este bloqueando el KJZDestop.");
            StatusBar1->SetPanel(4, "API Desactivado");
            PermitirQSOExterno1->setChecked(false);
        }
    }
    Master1->setEnabled(true);
}

bool TForm1::abreLibro(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const auto fail = [&name](const QString &why) {
        Dialogs::showMessage("No se ha podido abrir el log " + name + ": " + why);
        return false;
    };
    if (importando())
        return fail(QString::fromUtf8("se están importando contactos en el log abierto."));
    ReceivedTexts::runWaiting();
    // Both files are read and checked before anything changes.
    QStringList lines;
    QString error;
    if (!readLines(path, lines, &error))
        return fail(error);
    while (lines.size() < logbook::kParameterLines)
        lines << QString(); // a missing line reads as the empty text
    int operators = 0;
    if (!readOperatorCount(lines[logbook::kLineOperatorCount], operators))
        return fail(QString::fromUtf8("el número de operadores no es válido."));
    const QString gridPath = logbook::gridPathOf(path);
    GridFileData loaded;
    if (!readLogGridFile(gridPath, loaded, &error))
        return fail(QString::fromUtf8("no se puede leer ") + QFileInfo(gridPath).fileName() + " (" + error + ").");

    Form4->limpio = 1;
    Form4->Memo1->SetLines(lines);
    Form4->Edit1->setText(lines[0]);
    Form4->Edit2->setText(lines[1]);
    Form4->Edit3->setText(lines[2]);
    Form4->ComboBox1->setCurrentText(QString(lines[logbook::kLineContest]).remove(' '));
    Form4->ComboBox2->setCurrentText(lines[15]);
    Form4->ComboBox3->setCurrentText(lines[16]);
    Form4->ComboBox4->setCurrentText(lines[17]);
    Form4->ComboBox5->setCurrentText(lines[18]);
    Form4->Edit4->setText(lines[19]);
    Form4->Edit5->setText(lines[20]);
    Form4->ComboBox6->setCurrentText(lines[21]);
    Form4->operador = lines[22] == "1" ? 1 : 0;
    Form4->banda = lines[23] == "1" ? 1 : 0;
    Form4->distritos = lines[24] == "1" ? 1 : 0;

    // A plain log book takes no exchange, whatever an older creation left on its line.
    const bool concurso = Form4->ComboBox1->currentText() == "Si";
    intercambio = concurso ? lines[20] : QString();
    Edit5->setEnabled(!intercambio.isEmpty());

    muestraPuntuacion(concurso);
    if (concurso) {
        puntosea = lines[15];
        puntosdx = lines[16];
        multidx = lines[17];
        multimatricula = lines[18];
        indicativomulti = lines[19];
        indicativopuntos = lines[21];
        multioperador = Form4->operador;
        multibanda = Form4->banda;
        distritos = Form4->distritos;
        distritosea = lines[logbook::kLineDistritosEa] == "1" ? 1 : 0;
        const QString ea = lines[logbook::kLineMultiEa];
        multiea = ea > QStringLiteral("0") ? ea : QStringLiteral("0");
        for (int c = 1; c <= 7; ++c)
            StringGrid2->SetCells(c, 0, lines[logbook::kLineScoreBands + c - 1]);
        for (int c = 1; c <= 8; ++c) {
            StringGrid2->SetCells(c, 1, lines[logbook::kLineScorePoints + c - 1]);
            StringGrid2->SetCells(c, 2, lines[logbook::kLineScoreMults + c - 1]);
        }
    }

    loadBands(ComboBox1, lines);
    fillSelector(ComboBox2, logbook::defaultModes(), 0);

    Form4->ListBox1->clear();
    for (int k = 0; k < operators; ++k)
        Form4->ListBox1->addItem(lines[logbook::kLineFirstOperator + k]);

    Form4->Label6->setText(path);
    rutagrd = gridPath;

    Label40->setText(Form4->Edit3->text());
    Label49->setText(Form4->Edit1->text());
    ComboBox3->clear();
    ComboBox3->addItems(Form4->operadores());
    ComboBox3->setCurrentIndex(0);
    Label50->setText("DME: " + Form4->Edit2->text());

    BorraLog();
    putGridFile(StringGrid1, loaded);
    GridModel *grid = StringGrid1->Model();

    const int rows = StringGrid1->RowCount();
    const int last = rows - 2; // the last QSO row
    if (rows > 2) {
        ComboBox2->setCurrentText(StringGrid1->Cells(5, last));
        ComboBox1->setCurrentText(StringGrid1->Cells(4, last));
        dameconfirmados();
    }
    ComboBox4->setEnabled(rows >= 4);
    ComboBox5->setEnabled(rows >= 4);
    progresivo = logbook::nextSerial(*grid);
    const QString freq = logbook::defaultFrequency(ComboBox1->currentText());
    if (!consulta(qsoOutlets().rigConectado) && !freq.isEmpty())
        Edit4->setText(freq);
    if (StringGrid1->Cells(29, 1) == "Frecuencia")
        StringGrid1->SetCells(29, 1, QString());
    if (StringGrid1->Cells(29, 0).isEmpty())
        StringGrid1->SetCells(29, 0, "Frecuencia");
    fc = logbook::parseFc(lines[logbook::kLineFc]);

    for (int c = 1; c <= 8; ++c) {
        if (StringGrid2->Cells(c, 0) == "--")
            for (int r = 0; r <= 2; ++r)
                StringGrid2->SetCells(c, r, QString());
    }
    for (int r = 1; r <= 2; ++r)
        if (StringGrid2->Cells(8, r) == "--")
            StringGrid2->SetCells(8, r, "0");
    RecalcularPuntos1Click();

    if (rows > 2) {
        StringGrid1->SetRow(last);
        Edit4->setText(StringGrid1->Cells(29, last).remove(',').left(8));
        ComboBox2->setCurrentText(StringGrid1->Cells(5, last));
    } else {
        StringGrid1->SetRow(rows - 1);
    }
    if (ComboBox3->currentText().isEmpty()) {
        const QString op = StringGrid1->Cells(12, last);
        ComboBox3->setCurrentText(op.compare("OPERADOR", Qt::CaseInsensitive) == 0 ? QString() : op);
    }
    // Last, as both let pending events run: a record received meanwhile
    // meets the new log book complete.
    activaLibro();
    Button1Click();
    return true;
}

void TForm1::AbreLog(const QString &log)
{
    if (log.isEmpty())
        return;
    const QString path = logbook::parametersPath(log);
    if (path.isEmpty()) {
        Dialogs::showMessage("No se ha podido abrir el log " + log + QString::fromUtf8(": el nombre no es válido."));
        return;
    }
    if (!abreLibro(path))
        return;
    StringGrid1->unsetCursor();
    Edit1->setFocus();
}
