#include "app/main_window.h"
#include "core/grid/grid_file.h"
#include "core/logbook/log_book_window.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "exchange/import/cabrillo_preview_window.h"
#include "platform/radio_group.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/exchange_fixture.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QByteArray qso(const char *call, const char *fecha, const char *banda, const char *modo = "SSB",
               const char *hora = "1007")
{
    return QByteArray("<CALL:") + QByteArray::number(qstrlen(call)) + ">" + call + " <QSO_DATE:8>" + fecha
           + " <TIME_ON:4>" + hora + " <BAND:" + QByteArray::number(qstrlen(banda)) + ">" + banda + " <MODE:"
           + QByteArray::number(qstrlen(modo)) + ">" + modo + " <RST_SENT:2>59 <RST_RCVD:2>57 <EOR>\r\n";
}

QByteArray adif(const QList<QByteArray> &registros)
{
    QByteArray out("Exportado por otro programa\r\n<EOH>\r\n");
    for (const QByteArray &r : registros)
        out += r;
    return out;
}

class ImportWindowsTest : public ExchangeTest
{
protected:
    void dobleClic(int fila)
    {
        TStringGrid *g = Form6->StringGrid1;
        const QRect celda = g->visualRect(g->Model()->index(fila - 1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    }
    QString grd() const { return homePath("logs/PRUEBA.grd"); }
    QString zqe() const { return homePath("logs/PRUEBA.zqe"); }
};

TEST_F(ImportWindowsTest, ImportsTheRecordsReadAndListsTheRefusedOnes)
{
    const QString ruta = fichero("otro.adi", adif({qso("EA4XYZ", "20230115", "20M"),
                                                    "<CALL:4>K1AB <QSO_DATE:8>20230115 <MODE:2>CW <EOR>\r\n",
                                                    qso("30AT001", "20230116", "11M", "FM", "2359")}));
    ASSERT_TRUE(abreAdif(ruta));
    EXPECT_EQ(dialogs->texts(),
              QStringList{"Hay un error en el QSO 2 campo BAND, este contacto no se procesa."});
    EXPECT_EQ(Form6->Label2->text(), "Se han encontrado 2 QSOs.");
    EXPECT_EQ(Form38->Label2->text(), "Se han encontrado 3 contactos...");
    EXPECT_EQ(Form6->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form6->StringGrid1->Cells(1, 2), "30AT001");

    ASSERT_TRUE(importa(Form6));
    const QList<QStringList> q = qsos();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[0].mid(0, 14), (QStringList{"00001", "EA4XYZ", "10:07", "2023/01/15", "20M", "SSB", "59", "57", "EA",
                                            "EU", "14", "37", "", "1673777220"}));
    EXPECT_EQ(q[1].mid(0, 12), (QStringList{"00002", "30AT001", "23:59", "2023/01/16", "11M", "FM", "59", "57", "30",
                                            "EU", "14", "37"}));
    EXPECT_EQ(Form1->StringGrid1->Cells(0, 3), ">>");
    EXPECT_EQ(Form1->Label37->text(), "2");
    // Saved at once.
    GridFileData guardado;
    ASSERT_TRUE(decodeGridFile(contenido(grd()), guardado));
    EXPECT_EQ(guardado.rows, 4);
    EXPECT_EQ(guardado.cell(1, 2).toString(), "30AT001");
    EXPECT_TRUE(Form6->SpeedButton2->isEnabled());
}

TEST_F(ImportWindowsTest, TheLogColumnsReadTheImportedQsosWhole)
{
    TStringGrid *log = Form1->StringGrid1;
    const QAbstractItemView *view = log;
    // Into an empty log, as its first add: the Unix time is hidden.
    ASSERT_TRUE(abreAdif(fichero("uno.adi", adif({qso("EA4XYZ", "20230115", "20M")}))));
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(log->ColWidths(13), 0);
    // Later imports widen the shown columns to what they bring: a long call, contest reports.
    const QByteArray largo = "<CALL:16>VP2E/EA1ABCD/QRP <QSO_DATE:8>20230116 <TIME_ON:4>1107 <BAND:3>20M "
                             "<MODE:3>SSB <RST_SENT:7>599 001 <RST_RCVD:7>599 123 <EOR>\r\n";
    ASSERT_TRUE(abreAdif(fichero("dos.adi", adif({largo}))));
    ASSERT_TRUE(importa(Form6));
    ASSERT_EQ(log->Cells(1, 2), "VP2E/EA1ABCD/QRP");
    ASSERT_EQ(log->Cells(6, 2), "599 001");
    for (int c : {1, 3, 6, 7})
        EXPECT_GE(log->columnWidth(c), view->sizeHintForColumn(c)) << "log column " << c;
    EXPECT_EQ(log->ColWidths(13), 0);
}

TEST_F(ImportWindowsTest, AUtf8FileWithoutHeaderFromAnotherLogger)
{
    const QString ruta =
        fichero("otro.adif", QString::fromUtf8("<call:6>EA4XYZ <qso_date:8>20230115 <time_on:4>1007 <band:3>20m "
                                               "<mode:3>SSB <name:12>José Muñoz <qth:6>León <eor>\n"
                                               "<call:4>K1AB <qso_date:8>20230115 <time_on:4>1107 <band:3>20m "
                                               "<mode:4>MFSK <submode:3>FT4 <name:4>Zoë <eor>\n")
                                 .toUtf8());
    ASSERT_TRUE(abreAdif(ruta));
    ASSERT_TRUE(importa(Form6));
    ASSERT_EQ(qsos().size(), 2);
    EXPECT_EQ(qsos()[0][19], QString::fromUtf8("JOSÉ MUÑOZ"));
    EXPECT_EQ(qsos()[1][19], QString::fromUtf8("ZOË"));
    EXPECT_EQ(qsos()[1][5], "FT4");
    // The same file again, with "No Importar" checked: nothing is added.
    ASSERT_TRUE(abreAdif(ruta));
    EXPECT_TRUE(Form6->CheckBox1->isChecked());
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().size(), 2);
}

TEST_F(ImportWindowsTest, OnlyTheRowsMarkedSiAreImported)
{
    const QString ruta = fichero("tres.adi", adif({qso("EA4XYZ", "20230115", "20M"), qso("F5AB", "20230115", "20M"),
                                                    qso("I1XX", "20230115", "20M")}));
    ASSERT_TRUE(abreAdif(ruta));
    clic(Form6->RadioGroup1->Button(1));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Form6->StringGrid1->Cells(0, r), "NO");
    dobleClic(2);
    EXPECT_EQ(Form6->StringGrid1->Cells(0, 2), "SI");
    // The spare row is no record.
    Form6->StringGrid1->SetRow(4);
    Form6->StringGrid1DblClick();
    EXPECT_EQ(Form6->StringGrid1->Cells(0, 4), "");
    ASSERT_TRUE(importa(Form6));
    ASSERT_EQ(qsos().size(), 1);
    EXPECT_EQ(qsos()[0][1], "F5AB");

    // "Ninguno": nothing is added; the log is still saved and the windows close.
    ASSERT_TRUE(abreAdif(ruta));
    clic(Form6->RadioGroup1->Button(1));
    QFile::remove(grd());
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().size(), 1);
    EXPECT_TRUE(QFile::exists(grd()));
}

TEST_F(ImportWindowsTest, DuplicatesOnlyWithNoImportar)
{
    const QString ruta = fichero("dup.adi", adif({qso("F5AB", "20230115", "20M", "SSB", "0900"),
                                                  qso("F5AB", "20230115", "40M"), qso("F5AB", "20230115", "40M")}));
    ASSERT_TRUE(abreAdif(ruta));
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().size(), 2);
    // The same file again: all of it is in the log already.
    ASSERT_TRUE(abreAdif(ruta));
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().size(), 2);
    ASSERT_TRUE(abreAdif(ruta));
    clic(Form6->CheckBox1);
    EXPECT_FALSE(Form6->CheckBox1->isChecked());
    ASSERT_TRUE(importa(Form6));
    ASSERT_EQ(qsos().size(), 5);
    EXPECT_EQ(qsos()[4][0], "00005");
}

TEST_F(ImportWindowsTest, SerialsFollowTheHighestOfASortedLog)
{
    Form1->StringGrid1->SetRowCount(5);
    const QStringList calls{"EA1AA", "EA1BB", "EA1CC"};
    const QStringList serials{"00003", "00001", "00002"};
    for (int r = 1; r <= 3; ++r) {
        Form1->StringGrid1->SetCells(0, r, serials[r - 1]);
        Form1->StringGrid1->SetCells(1, r, calls[r - 1]);
    }
    Form1->StringGrid1->SetCells(0, 4, ">>");
    ASSERT_TRUE(abreAdif(fichero("uno.adi", adif({qso("F5AB", "20230115", "20M")}))));
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().value(3).value(0), "00004");
}

TEST_F(ImportWindowsTest, CancelLeavesTheLogAndItsFilesAsTheyWere)
{
    ASSERT_TRUE(Form1->SaveStringGrid(Form1->StringGrid1, grd()));
    const QByteArray grid = contenido(grd()), parametros = contenido(zqe());
    ASSERT_FALSE(parametros.isEmpty());
    ASSERT_TRUE(abreAdif(fichero("uno.adi", adif({qso("F5AB", "20230115", "20M")}))));
    clic(Form6->SpeedButton1);
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_TRUE(qsos().isEmpty());
    EXPECT_EQ(contenido(grd()), grid);
    EXPECT_EQ(contenido(zqe()), parametros);
}

TEST_F(ImportWindowsTest, ASecondImportBringsTheOpenPreviewForward)
{
    ASSERT_TRUE(abreAdif(fichero("uno.adi", adif({qso("F5AB", "20230115", "20M")}))));
    const QString otro = fichero("dos.adi", adif({qso("EA4XYZ", "20230115", "20M"), qso("I1XX", "20230115", "20M")}));
    dialogs->clear();
    ASSERT_TRUE(abreAdif(otro));
    EXPECT_TRUE(espera([] { return !Form38->isVisible(); }));
    EXPECT_EQ(Form6->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form6->StringGrid1->Cells(1, 1), "F5AB");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(ImportWindowsTest, AFileThatCannotBeReadIsTold)
{
    dialogs->answerPath(homePath("no-existe.adi"));
    dialogs->onModal([](QWidget *w) {
        w->show();
        return 0;
    });
    Form1->ImportarADIF1->trigger();
    ASSERT_TRUE(espera([] { return Worker::running() == 0 && !Form38->isVisible(); }));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].startsWith("No se ha podido leer el fichero " + homePath("no-existe.adi") + ": "));
    EXPECT_FALSE(Form6->isVisible());
}

TEST_F(ImportWindowsTest, AFailedSaveLeavesTheLogAndItsFileAsBefore)
{
    ASSERT_TRUE(abreAdif(fichero("uno.adi", adif({qso("F5AB", "20230115", "20M")}))));
    ASSERT_TRUE(importa(Form6));
    const QByteArray antes = contenido(grd());
    const QList<QStringList> filas = qsos();
    QList<QByteArray> muchos;
    for (int i = 0; i < 300; ++i)
        muchos << qso(QByteArray("EA4X" + QByteArray::number(i)).constData(), "20230115", "20M");
    ASSERT_TRUE(abreAdif(fichero("muchos.adi", adif(muchos))));
    dialogs->clear();
    {
        FileSizeLimit limite(antes.size() + 100);
        clic(Form6->SpeedButton2);
        ASSERT_TRUE(espera([] { return Worker::running() == 0 && !Form38->isVisible(); }));
    }
    EXPECT_EQ(qsos(), filas);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form1->StringGrid1->Cells(0, 2), ">>");
    EXPECT_EQ(contenido(grd()), antes);
    EXPECT_TRUE(dialogs->texts().contains("No se ha podido guardar el log: los contactos no se han importado."));
    // The preview stays for another try.
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_TRUE(Form6->SpeedButton2->isEnabled());
    ASSERT_TRUE(importa(Form6));
    EXPECT_EQ(qsos().size(), 301);
}

TEST_F(ImportWindowsTest, AQsoArrivingDuringTheImportIsAddedAfterIt)
{
    ASSERT_TRUE(abreAdif(fichero("dos.adi", adif({qso("F5AB", "20230115", "20M"), qso("I1XX", "20230115", "20M")}))));
    Form1->Edit1->setText("EA9ZZ");
    clic(Form6->SpeedButton2);
    ASSERT_TRUE(Form1->importando());
    // A record received now (as the ports hand one over), and another log book asked for.
    Form1->bandasocket = "40M";
    Form1->fechasocket = "2024/03/05";
    Form1->horasocket = "10:07";
    Form1->SpeedButton1Click();
    EXPECT_TRUE(qsos().isEmpty());
    Form1->AbreLog("OTRO");
    EXPECT_TRUE(dialogs->texts().contains(
        QString::fromUtf8("No se ha podido abrir el log OTRO.zqe: se están importando contactos en el log abierto.")));
    ASSERT_TRUE(espera([] { return !Form6->isVisible() && !Form38->isVisible(); }));
    Worker::waitForAll();
    const QList<QStringList> q = qsos();
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[2][0], "00003");
    EXPECT_EQ(q[2][1], "EA9ZZ");
    EXPECT_EQ(q[2][4], "40M");
    EXPECT_FALSE(Form1->importando());
}

TEST_F(ImportWindowsTest, CabrilloImport)
{
    const QString ruta = fichero("concurso.log", "START-OF-LOG: 3.0\r\nCALLSIGN: EA1ABC\r\n"
                                                 "QSO: 14000 PH 2023-05-01 1205 EA1ABC 59 001 EA3XYZ 59 002\r\n"
                                                 "QSO: 14000 PH 2023-05-32 1206 EA1ABC 59 002 F5AB 59 003\r\n"
                                                 "qso: 7012 cw 2023-05-01 1207 ea1abc 599 003 30at001 599 004 0\r\n"
                                                 "END-OF-LOG:\r\n");
    ASSERT_TRUE(abreCabrillo(ruta));
    EXPECT_TRUE(Form40->isVisible());
    EXPECT_EQ(Form40->Label2->text(), "Se han encontrado 3 contactos...");
    EXPECT_EQ(Form10->Label2->text(), "Se han encontrado 2 QSOs.");
    EXPECT_EQ(dialogs->texts(),
              QStringList{QString::fromUtf8("Hay un error en la línea 4 campo FECHA, este contacto no se procesa.")});
    clic(Form10->SpeedButton2);
    EXPECT_EQ(Form40->Label2->text(), "Se van a incluir 2 contactos...");
    ASSERT_TRUE(espera([] { return !Form10->isVisible() && !Form40->isVisible(); }));
    const QList<QStringList> q = qsos();
    ASSERT_EQ(q.size(), 2);
    QStringList primera(30);
    const QStringList celdas{"00001", "EA3XYZ", "12:05", "2023/05/01", "20M", "SSB", "59 001", "59 002", "EA", "EU",
                             "14", "37", "EA1ABC", "1682942700"};
    for (int c = 0; c < celdas.size(); ++c)
        primera[c] = celdas[c];
    EXPECT_EQ(q[0], primera);
    // Not on 11M: the prefix table knows no such call.
    EXPECT_EQ(q[1].mid(0, 9), (QStringList{"00002", "30AT001", "12:07", "2023/05/01", "40M", "CW", "599 003",
                                           "599 004", ""}));
}

} // namespace
