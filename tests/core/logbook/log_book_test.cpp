#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/qso_outlets.h"
#include "platform/memo.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

QStringList repeat(const QString &text, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << text;
    return out;
}

TEST_F(LogBookTest, PlainLogIsWrittenLineByLineAndReopensAfterARestart)
{
    createLog(NewLog{});
    QStringList expected{"PRUEBA", "33001", "EA1ABC", "2", "LUIS", "PEPE"};
    expected << repeat("--", 8) << "No" << "0" << "0" << "0" << "0" << "" << "" << "0" << "0" << "0" << "0";
    expected << repeat("--", 27) << logbook::defaultBands() << "--" << logbook::defaultModes().mid(0, 10) << "--";
    expected << repeat("--", 5) << "0" << "0" << repeat("--", 9);
    ASSERT_EQ(expected.size(), 101);
    const QStringList written = fileLines("logs/PRUEBA.zqe");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Form4->Memo1->Lines(), expected);
    EXPECT_EQ(Form4->Label6->text(), homePath("logs/PRUEBA.zqe"));
    EXPECT_EQ(rutagrd, homePath("logs/PRUEBA.grd"));
    EXPECT_EQ(fileLines("logs/PRUEBA.grd").mid(0, 2), (QStringList{"30", "2"}));
    EXPECT_TRUE(Form1->Panel3->isEnabled());
    EXPECT_EQ(Form1->Label49->text(), "PRUEBA");
    EXPECT_EQ(Form1->progresivo, 1);

    restartProgram();
    EXPECT_FALSE(Form1->Panel3->isEnabled());
    EXPECT_TRUE(Form1->Panel11->isHidden());
    EXPECT_TRUE(Form1->Label68->isHidden());
    EXPECT_EQ(Form1->Label49->text(), "--");
    EXPECT_EQ(Form4->Label6->text(), "---");
    openFromChooser("PRUEBA.zqe");
    EXPECT_EQ(Form4->Memo1->Lines(), expected);
    EXPECT_EQ(Form4->Label6->text(), homePath("logs/PRUEBA.zqe"));
    EXPECT_EQ(rutagrd, homePath("logs/PRUEBA.grd"));
    EXPECT_EQ(Form4->Edit1->text(), "PRUEBA");
    EXPECT_EQ(Form4->Edit2->text(), "33001");
    EXPECT_EQ(Form4->Edit3->text(), "EA1ABC");
    EXPECT_EQ(Form4->operadores(), (QStringList{"LUIS", "PEPE"}));
    EXPECT_EQ(Form4->limpio, 1);
    EXPECT_EQ(Form1->Label40->text(), "EA1ABC");
    EXPECT_EQ(Form1->Label49->text(), "PRUEBA");
    EXPECT_EQ(Form1->Label50->text(), "DME: 33001");
    EXPECT_EQ(selectorItems(Form1->ComboBox3), (QStringList{"LUIS", "PEPE"}));
    EXPECT_EQ(Form1->ComboBox3->currentText(), "LUIS");
    EXPECT_TRUE(Form1->Panel3->isEnabled());
    EXPECT_TRUE(Form1->Panel11->isHidden());
    EXPECT_FALSE(Form1->RecalcularPuntos1->isEnabled());
    for (QMenu *m : {Form1->IntercambiodeLog1, Form1->ModosDigitales1, Form1->PromocinRadio1, Form1->Sincronizar1})
        EXPECT_TRUE(m->isEnabled()) << m->title().toStdString();
    EXPECT_TRUE(Form1->PermitirQSOExterno1->isEnabled());
    EXPECT_TRUE(Form1->Master1->isEnabled());
    EXPECT_TRUE(Form1->windowTitle().endsWith(" [PRUEBA]"));
    EXPECT_FALSE(Form1->Edit5->isEnabled());
    // The log's own band list, first band selected, and its frequency.
    EXPECT_EQ(selectorItems(Form1->ComboBox1), logbook::defaultBands());
    EXPECT_EQ(Form1->ComboBox1->currentText(), "160M");
    EXPECT_EQ(Form1->Edit4->text(), "1.870");
    EXPECT_EQ(Form1->progresivo, 1);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    EXPECT_FALSE(Form19->isVisible());

    // The memo saved again is the same file.
    const QByteArray before = [&] { QFile f(homePath("logs/PRUEBA.zqe")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_TRUE(Form4->guardaParametros());
    QFile f(homePath("logs/PRUEBA.zqe"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(LogBookTest, ContestLogReopensWithItsPanelFieldsAndScore)
{
    NewLog log = scoredContest();
    log.multiOperador = true;
    log.distritos = true;
    log.distritosEa = true;
    log.multiEa = "2";
    createLog(log);
    const QStringList written = fileLines("logs/CONCURSO.zqe");
    ASSERT_EQ(written.size(), 101);
    EXPECT_EQ(written.mid(14, 11),
              (QStringList{"Si", "1", "3", "1", "2", "", "LE", "0", "1", "0", "1"}));
    EXPECT_EQ(written[90], "1");
    EXPECT_EQ(written[91], "2");
    EXPECT_FALSE(Form1->Panel11->isHidden());
    EXPECT_EQ(Form1->Label67->text(), "PUNTOS: 000");
    EXPECT_TRUE(Form1->Edit5->isEnabled());

    // Three QSOs of the worked example; the stored score lines are stale.
    writeGrid("logs/CONCURSO.grd",
              {{"00001", "EA1AAA", "1000", "2024/01/01", "20M", "SSB", "59", "59 LE", "EA", "", "", "", "ANA", "",
                "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "14.200,5"},
               {"00002", "DL1ABC", "1001", "2024/01/01", "20M", "SSB", "59", "59 001", "DL"},
               {"00003", "DL1ABC", "1002", "2024/01/01", "20M", "CW", "599", "599 002", "DL", "", "", "", "ANA", "",
                "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "14.0251234"}});
    QStringList lines = written;
    lines[26] = "40M";
    lines[34] = "77";
    ASSERT_TRUE(writeLines(homePath("logs/CONCURSO.zqe"), lines));

    restartProgram();
    openFromChooser("CONCURSO.zqe");
    EXPECT_FALSE(Form1->Panel11->isHidden());
    EXPECT_FALSE(Form1->Label67->isHidden());
    EXPECT_FALSE(Form1->Label68->isHidden());
    EXPECT_TRUE(Form1->RecalcularPuntos1->isEnabled());
    EXPECT_EQ(Form1->puntosea, "1");
    EXPECT_EQ(Form1->puntosdx, "3");
    EXPECT_EQ(Form1->multidx, "1");
    EXPECT_EQ(Form1->multimatricula, "2");
    EXPECT_EQ(Form1->multiea, "2");
    EXPECT_EQ(Form1->intercambio, "LE");
    EXPECT_EQ(Form1->multioperador, 1);
    EXPECT_EQ(Form1->multibanda, 0);
    EXPECT_EQ(Form1->distritos, 1);
    EXPECT_EQ(Form1->distritosea, 1);
    EXPECT_TRUE(Form1->Edit5->isEnabled());
    EXPECT_EQ(Form1->progresivo, 4);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 5);
    // Rescored from the QSOs: the stale 40M column has 0 points and is freed.
    EXPECT_EQ(Form1->StringGrid2->Cells(1, 0), QString());
    EXPECT_EQ(Form1->StringGrid2->Cells(2, 0), "20M");
    EXPECT_EQ(Form1->StringGrid2->Cells(2, 1), "4");
    EXPECT_EQ(Form1->StringGrid2->Cells(8, 1), "4");
    // Entities EA and DL 1 each, registration LE 2; district 1 of EA1AAA is
    // cancelled by the later DL1ABC (only the third character is compared).
    EXPECT_EQ(Form1->StringGrid2->Cells(8, 2), "4");
    EXPECT_EQ(Form1->Label67->text(), "PUNTOS: 16");
    // The last QSO: band, mode, its frequency without commas cut to 8 characters.
    EXPECT_EQ(Form1->ComboBox1->currentText(), "20M");
    EXPECT_EQ(Form1->ComboBox2->currentText(), "CW");
    EXPECT_EQ(Form1->Edit4->text(), "14.02512");
    EXPECT_EQ(Form1->StringGrid1->Row(), 3);
    EXPECT_TRUE(Form1->ComboBox4->isEnabled());
}

TEST_F(LogBookTest, HandWrittenLinesAndMissingLines)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, QString>> lines;
        QStringList bands;
        QString band, multiea;
        double fc;
        bool contest;
    };
    const Case cases[] = {
        {"band line --: defaults", {{52, "--"}}, logbook::defaultBands(), "40M", "0", 0, false},
        {"own bands up to --", {{52, "20M"}, {53, "40M"}, {54, "--"}}, {"20M", "40M"}, "20M", "0", 0, false},
        {"empty band line: defaults", {{52, ""}}, logbook::defaultBands(), "40M", "0", 0, false},
        {"contest with blanks; line 91 --", {{14, "S i"}, {91, "--"}}, logbook::defaultBands(), "40M", "0", 0, true},
        {"contest, line 91 2; fc", {{14, "Si"}, {91, "2"}, {84, "1.5"}}, logbook::defaultBands(), "40M", "2", 1.5, true},
        {"fc not a number", {{84, "1,5"}}, logbook::defaultBands(), "40M", "0", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = repeat("--", 101);
        lines[0] = "MANO";
        lines[3] = "0";
        lines[14] = "No";
        for (const auto &[i, text] : c.lines)
            lines[i] = text;
        ASSERT_TRUE(writeLines(homePath("logs/MANO.zqe"), lines));
        writeGrid("logs/MANO.grd", {});
        Form1->multiea = "9";
        Form1->AbreLog("MANO");
        EXPECT_EQ(selectorItems(Form1->ComboBox1), c.bands);
        EXPECT_EQ(Form1->ComboBox1->currentText(), c.band);
        EXPECT_EQ(Form1->Edit4->text(), logbook::defaultFrequency(c.band));
        EXPECT_EQ(Form1->progresivo, 1);
        EXPECT_EQ(Form1->fc, c.fc);
        EXPECT_EQ(Form1->Panel11->isHidden(), !c.contest);
        if (c.contest)
            EXPECT_EQ(Form1->multiea, c.multiea);
        else
            EXPECT_EQ(Form1->multiea, "9"); // only a contest log sets it
    }

    // A short file: the missing lines read as empty and the image holds 101 lines.
    ASSERT_TRUE(writeLines(homePath("logs/CORTO.zqe"), {"CORTO", "", "EA4X", "1", "LUIS"}));
    writeGrid("logs/CORTO.grd", {});
    Form1->AbreLog("CORTO");
    EXPECT_EQ(Form1->Label49->text(), "CORTO");
    EXPECT_EQ(Form4->operadores(), QStringList{"LUIS"});
    EXPECT_EQ(Form4->Memo1->LineCount(), 101);
    EXPECT_EQ(Form4->Memo1->Line(100), QString());
}

TEST_F(LogBookTest, FailedOpeningKeepsTheOpenLog)
{
    createLog(NewLog{});
    QStringList bad = fileLines("logs/PRUEBA.zqe");
    bad[0] = "MALO";
    bad[3] = "X";
    ASSERT_TRUE(writeLines(homePath("logs/MALO.zqe"), bad));
    writeGrid("logs/MALO.grd", {});
    QStringList noGrid = fileLines("logs/PRUEBA.zqe");
    noGrid[0] = "SINGRID";
    ASSERT_TRUE(writeLines(homePath("logs/SINGRID.zqe"), noGrid));
    for (const char *name : {"MALO", "SINGRID", "NOEXISTE"}) {
        SCOPED_TRACE(name);
        dialogs->clear();
        Form1->AbreLog(name);
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts().first().startsWith("No se ha podido abrir el log " + QString(name)));
        EXPECT_EQ(Form1->Label49->text(), "PRUEBA");
        EXPECT_EQ(Form4->Label6->text(), homePath("logs/PRUEBA.zqe"));
        EXPECT_EQ(Form4->Memo1->Line(0), "PRUEBA");
        EXPECT_EQ(rutagrd, homePath("logs/PRUEBA.grd"));
    }
}

TEST_F(LogBookTest, PlainLogAfterANumeralContestTakesNoExchange)
{
    NewLog contest;
    contest.name = "CONCURSO";
    contest.contest = true;
    contest.numeral = true;
    contest.multiOperador = true;
    createLog(contest);
    // The next creation shows the dialog again; its greyed contest boxes keep their ticks.
    NewLog plain;
    plain.name = "DIARIO";
    createLog(plain);
    const QStringList written = fileLines("logs/DIARIO.zqe");
    ASSERT_EQ(written.size(), 101);
    EXPECT_EQ(written[14], "No");
    EXPECT_EQ(written[20], "");
    EXPECT_EQ(written[22], "0");
    EXPECT_FALSE(Form1->Edit5->isEnabled());

    // A plain log book written before, with "numeral" on its exchange line, opens the same way.
    QStringList old = written;
    old[0] = "ANTIGUO";
    old[20] = "numeral";
    ASSERT_TRUE(writeLines(homePath("logs/ANTIGUO.zqe"), old));
    writeGrid("logs/ANTIGUO.grd", {});
    openFromChooser("ANTIGUO.zqe");
    EXPECT_EQ(Form1->intercambio, "");
    EXPECT_FALSE(Form1->Edit5->isEnabled());

    Form1->Edit1->setText("DL1ABC");
    Form1->Edit2->setText("59");
    Form1->Edit3->setText("59");
    Form1->SpeedButton1->click();
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "DL1ABC");
    EXPECT_EQ(Form1->StringGrid1->Cells(6, 1), "59");
}

TEST_F(LogBookTest, ChooserOpensTheFileItListsWhateverItsLetterCase)
{
    createLog(NewLog{});
    QStringList lines = fileLines("logs/PRUEBA.zqe");
    lines[0] = "MAYUS";
    ASSERT_TRUE(writeLines(homePath("logs/MAYUS.ZQE"), lines));
    writeGrid("logs/MAYUS.GRD", {{"00001", "DL1ABC"}});
    dialogs->clear();
    openFromChooser("MAYUS.ZQE");
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(Form1->Label49->text(), "MAYUS");
    EXPECT_EQ(Form4->Label6->text(), homePath("logs/MAYUS.ZQE"));
    EXPECT_EQ(rutagrd, homePath("logs/MAYUS.GRD"));
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "DL1ABC");
}

TEST_F(LogBookTest, RefusedLogNamesWriteNothing)
{
    ASSERT_TRUE(writeLines(homePath("FUERA.zqe"), fileLines("logs/nada")));
    for (const char *name : {"../FUERA", "A/B/C", "A\\B", "...", ".OCULTO", "TAB\tX", "A:B"}) {
        SCOPED_TRACE(name);
        dialogs->clear();
        NewLog log;
        log.name = name;
        createLog(log);
        EXPECT_EQ(logsFolder(), QStringList());
        ASSERT_FALSE(dialogs->texts().isEmpty());
        EXPECT_TRUE(dialogs->texts().last().startsWith(QString::fromUtf8("El nombre del Log no es válido")));
        EXPECT_FALSE(Form1->Panel3->isEnabled());
        dialogs->clear();
        Form1->AbreLog(name);
        EXPECT_EQ(dialogs->texts().size(), 1);
        EXPECT_EQ(Form4->Label6->text(), "---");
    }
    EXPECT_TRUE(QFile::exists(homePath("FUERA.zqe")));
}

TEST_F(LogBookTest, CreationChecksBeforeWriting)
{
    struct Case
    {
        const char *name;
        NewLog log;
        std::vector<int> answers;
        QString lastText;
        bool created;
    };
    NewLog shortName;
    shortName.name = "AB";
    NewLog threeChars;
    threeChars.name = "ABC";
    NewLog shortCall;
    shortCall.callsign = "EA1";
    NewLog noExchange;
    noExchange.contest = true;
    NewLog numeral = noExchange;
    numeral.numeral = true;
    NewLog noDme;
    noDme.dme = "";
    NewLog noOperators;
    noOperators.operators = {};
    const Case cases[] = {
        {"2-character name", shortName, {}, "Tienes que darle un nombre al Log o al concurso...", false},
        {"3-character name", threeChars, {}, "", true},
        {"3-character call, No", shortCall, {Dialogs::No}, "No has escrito un indicativo correcto.\n¿Quieres continuar guardando sin ello?", false},
        {"3-character call, Yes", shortCall, {Dialogs::Yes}, "No has escrito un indicativo correcto.\n¿Quieres continuar guardando sin ello?", true},
        {"contest without exchange", noExchange, {}, "No has introducido ningún Intercambio...\nEs necesario un intercambio, normalmente la matrícula de tu provincia.", false},
        {"contest with Numeral", numeral, {}, "", true},
        {"no DME, No", noDme, {Dialogs::No}, "No has escrito un Municipio (DME) correcto. \n¿Quieres continuar guardando sin ello?", false},
        {"no operators, No", noOperators, {Dialogs::No}, "No has añadido operadores.\n ¿Quieres continuar guardando sin ello?", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : logsFolder())
            QFile::remove(homePath("logs/" + f));
        dialogs->clear();
        createLog(c.log, c.answers);
        const QStringList texts = dialogs->texts().filter(QRegularExpression("^(?!Escribe su)"));
        if (!c.lastText.isEmpty()) {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.last(), c.lastText);
        }
        EXPECT_EQ(QFile::exists(homePath("logs/" + c.log.name + ".zqe")), c.created);
        if (c.created && c.log.numeral)
            EXPECT_EQ(fileLines("logs/" + c.log.name + ".zqe")[20], "numeral");
    }
}

TEST_F(LogBookTest, ExistingNameIsReplacedOnlyOnYes)
{
    createLog(NewLog{});
    writeGrid("logs/PRUEBA.grd", {{"00001", "DL1ABC"}});
    NewLog again;
    again.dme = "99999";
    dialogs->clear();
    createLog(again); // answered No
    EXPECT_EQ(dialogs->texts()[2],
              QString::fromUtf8("Ya existe un Log con este nombre y se eliminará.\n¿Quiéres continuar?..."));
    EXPECT_EQ(fileLines("logs/PRUEBA.zqe")[1], "33001");
    EXPECT_EQ(fileLines("logs/PRUEBA.grd")[1], "3");
    createLog(again, {Dialogs::Yes});
    EXPECT_EQ(fileLines("logs/PRUEBA.zqe")[1], "99999");
    EXPECT_EQ(fileLines("logs/PRUEBA.grd")[1], "2");
}

TEST_F(LogBookTest, OperatorsList)
{
    Form4->show();
    for (const char *op : {"EA1A", "EA2B", "EA3C", "EA4D", "EA5E"}) {
        dialogs->answerPath(op);
        Form4->Button1Click();
    }
    EXPECT_EQ(Form4->ListBox1->count(), 5);
    dialogs->answerPath("abc");
    Form4->Button1Click();
    EXPECT_EQ(Form4->ListBox1->count(), 5);
    dialogs->answerPath("zz9zz");
    Form4->Button1Click();
    EXPECT_EQ(Form4->operadores().last(), "ZZ9ZZ");
    for (int i = 0; i < 4; ++i) {
        dialogs->answerPath(QString("OPER%1").arg(i));
        Form4->Button1Click();
    }
    EXPECT_EQ(Form4->ListBox1->count(), 10);
    const size_t asked = dialogs->requests().size();
    Form4->Button1Click(); // the eleventh is not even asked for
    EXPECT_EQ(dialogs->requests().size(), asked);
    EXPECT_EQ(Form4->ListBox1->count(), 10);
    Form4->ListBox1->setCurrentRow(0);
    dialogs->answerYes();
    Form4->Button2Click();
    EXPECT_EQ(dialogs->texts().last(), QString::fromUtf8("¿De verdad quieres borrar a EA1A de la lista?"));
    EXPECT_EQ(Form4->ListBox1->count(), 9);
    Form4->hide();
}

TEST_F(LogBookTest, OpenCreateMenuShowsTheChooser)
{
    QWidget *shown = nullptr;
    dialogs->onModal([&](QWidget *w) {
        shown = w;
        return 0;
    });
    Form1->AbrirCrear1->trigger();
    EXPECT_EQ(shown, Form19);
}

TEST_F(LogBookTest, ContestSwitchEnablesItsControls)
{
    Form4->show();
    EXPECT_FALSE(Form4->ComboBox2->isEnabled());
    EXPECT_FALSE(Form4->SpeedButton5->isEnabled());
    Form4->ComboBox1->setCurrentText("Si");
    Form4->ComboBox1Change();
    EXPECT_TRUE(Form4->ComboBox2->isEnabled());
    EXPECT_TRUE(Form4->SpeedButton5->isEnabled());
    EXPECT_TRUE(Form4->Edit5->isEnabled());
    EXPECT_FALSE(Form4->ComboBox7->isEnabled());
    Form4->CheckBox4->setChecked(true);
    Form4->CheckBox4Click();
    EXPECT_TRUE(Form4->ComboBox7->isEnabled());
    Form4->Edit5->setText("LE");
    Form4->CheckBox5->setChecked(true);
    Form4->CheckBox5Click();
    EXPECT_EQ(Form4->Edit5->text(), QString());
    EXPECT_FALSE(Form4->Edit5->isEnabled());
    Form4->ComboBox1->setCurrentText("No");
    Form4->ComboBox1Change();
    EXPECT_FALSE(Form4->CheckBox1->isEnabled());
    EXPECT_FALSE(Form4->ComboBox7->isEnabled());
    Form4->hide();
}

TEST_F(LogBookTest, OpeningFromTheChooserTellsTheSlavesAndAbreLogDoesNot)
{
    createLog(NewLog{});
    QList<QByteArray> sent;
    qsoOutlets().servidorLanActivo = [] { return true; };
    qsoOutlets().enviaAEsclavos = [&sent](const QByteArray &m) { sent << m; };
    Form1->Master1->setChecked(true);
    Form1->AbreLog("PRUEBA");
    EXPECT_TRUE(sent.isEmpty());

    openFromChooser("PRUEBA.zqe");
    EXPECT_EQ(sent, QList<QByteArray>{"<COMMAND:11>DESCONECTAR<EOR>"});
    // Not the master: nobody to tell.
    Form1->Master1->setChecked(false);
    openFromChooser("PRUEBA.zqe");
    EXPECT_EQ(sent.size(), 1);
}

// A record received but not yet logged when another log book is opened is logged in
// the one that was open when it came, not in the one opened.
TEST_F(LogBookTest, ARecordWaitingWhenAnotherLogBookOpensGoesToTheOneOpenBefore)
{
    NewLog otro;
    otro.name = "OTRO";
    createLog(otro);
    createLog(NewLog{});
    Form1->IdUDPServer1UDPRead("<call:6>EA1XYZ <band:3>20m <mode:3>FT8 <qso_date:8>20240305 <time_on:6>101500 <EOR>");
    openFromChooser("OTRO.zqe");
    QCoreApplication::processEvents();
    Worker::waitForAll();
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    EXPECT_FALSE(fileLines("logs/OTRO.grd").contains("EA1XYZ"));
    EXPECT_TRUE(fileLines("logs/PRUEBA.grd").contains("EA1XYZ"));
}

TEST_F(LogBookTest, OpeningStartsTheApiWhenAllowed)
{
    createLog(NewLog{});
    struct Case
    {
        const char *name;
        QString setting;
        bool starts;
        bool asked;
        QString panel;
        bool ticked;
    };
    const Case cases[] = {
        {"API allowed and started", "TRUE", true, true, "API Escuchando", true},
        {"API allowed, ports refused", "TRUE", false, true, "API Desactivado", false},
        {"API not allowed", "FALSE", true, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form1->grabakey("", "QSOExterno", c.setting);
        Form1->StatusBar1->SetPanel(4, "");
        Form1->PermitirQSOExterno1->setChecked(false);
        Form19->Timer1->stop();
        bool asked = false;
        qsoOutlets().activaApi = [&] {
            asked = true;
            return c.starts;
        };
        dialogs->clear();
        Form1->AbreLog("PRUEBA");
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Form1->StatusBar1->Panel(4), c.panel);
        EXPECT_EQ(Form1->PermitirQSOExterno1->isChecked(), c.ticked);
        EXPECT_EQ(Form19->Timer1->isActive(), c.ticked);
        EXPECT_EQ(dialogs->texts().size(), c.asked && !c.starts ? 1 : 0);
    }
}

TEST_F(LogBookTest, OpeningLeavesTheRigFrequencyAlone)
{
    createLog(NewLog{});
    qsoOutlets().rigConectado = [] { return true; };
    Form1->Edit4->setText("14.074");
    Form1->AbreLog("PRUEBA");
    EXPECT_EQ(Form1->Edit4->text(), "14.074");
}

TEST_F(LogBookTest, DeletingLogBooks)
{
    createLog(NewLog{});
    NewLog other;
    other.name = "OTRO";
    createLog(other); // OTRO is now open
    Form19->show();
    dialogs->clear();
    Form19->SpeedButton2Click();
    EXPECT_EQ(dialogs->texts().last(), "Antes selecciona un log...");
    Form19->ListBox1->setCurrentItem(Form19->ListBox1->findItems("OTRO.zqe", Qt::MatchExactly).first());
    Form19->SpeedButton2Click();
    EXPECT_EQ(dialogs->texts().last(), "No puedes eliminar el log porque lo estas utilizando...");
    Form19->ListBox1->setCurrentItem(Form19->ListBox1->findItems("PRUEBA.zqe", Qt::MatchExactly).first());
    Form19->SpeedButton2Click(); // answered No
    EXPECT_EQ(logsFolder().size(), 4);
    dialogs->answerYes();
    Form19->SpeedButton2Click();
    EXPECT_EQ(logsFolder(), (QStringList{"OTRO.grd", "OTRO.zqe"}));
    EXPECT_EQ(Form19->ListBox1->count(), 1);
    EXPECT_FALSE(Form19->SpeedButton1->isEnabled());

    // A copy opened under its file name still names the original inside.
    QFile::copy(homePath("logs/OTRO.zqe"), homePath("logs/COPIA.zqe"));
    QFile::copy(homePath("logs/OTRO.grd"), homePath("logs/COPIA.grd"));
    Form1->AbreLog("COPIA");
    Form19->listaLogs();
    Form19->ListBox1->setCurrentItem(Form19->ListBox1->findItems("COPIA.zqe", Qt::MatchExactly).first());
    dialogs->answerYes();
    Form19->SpeedButton2Click();
    EXPECT_EQ(dialogs->texts().last(), "No puedes eliminar el log porque lo estas utilizando...");
    EXPECT_TRUE(QFile::exists(homePath("logs/COPIA.zqe")));
    Form19->hide();
}

} // namespace
