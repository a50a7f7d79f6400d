#include "app/main_window.h"
#include "core/geo/station_window.h"
#include "core/qso/band_plan.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/qso_outlets.h"
#include "core/qso/utc_clock.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/entry_fixture.h"
#include "support/qt_printers.h"


#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>

namespace {

// An open, empty log book with the time typed by hand.
class QsoEntryTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        Form1->ComboBox2->setCurrentText("SSB");
    }
    void add(const QString &call, const QString &rcvd = "59", const QString &sent = "57")
    {
        Form1->Edit1->setText(call);
        Form1->Edit2->setText(rcvd);
        Form1->Edit3->setText(sent);
        Form1->SpeedButton1->click();
    }
    QString cell(int col, int row) const { return Form1->StringGrid1->Cells(col, row); }
    int rows() const { return Form1->StringGrid1->RowCount(); }
};

TEST_F(QsoEntryTest, NewRowsHoldEveryCell)
{
    struct Case
    {
        const char *name;
        QString intercambio, exchange, band, freq, call;
        QMap<int, QString> cells;
    };
    const Case cases[] = {
        {"plain log", "", "", "40M", "7.042", "EA1 ABC",
         {{0, "00001"}, {1, "EA1ABC"}, {2, "10:07"}, {3, "2024/03/05"}, {4, "40M"}, {5, "SSB"}, {6, "57"},
          {7, "59"}, {8, "EA"}, {9, "EU"}, {10, "14"}, {11, "37"}, {13, "1709633220"}, {14, "N"}, {15, "N"},
          {16, ""}, {17, "N"}, {18, "N"}, {19, ""}, {24, ""}, {27, ""}, {29, "7.042"}}},
        {"contest exchange", "MAD", "7", "20M", "14074", "EA4XYZ",
         {{6, "57 MAD"}, {7, "59 007"}, {29, "14.074"}}},
        {"numeral exchange", "numeral", "12", "40M", "7.042", "EA4XYZ", {{6, "57 001"}, {7, "59 012"}}},
        {"CB division", "", "", "11M", "27.165", "30AT001",
         {{4, "11M"}, {8, "30"}, {9, "EU"}, {10, "14"}, {11, "37"}, {29, "27.165"}}},
    };
    for (const Case &c : cases) {
        Form1->BorraLog();
        Form1->intercambio = c.intercambio;
        Form1->Edit5->setEnabled(!c.intercambio.isEmpty());
        Form1->Edit5->setText(c.exchange);
        Form1->ComboBox1->setCurrentText(c.band);
        Form1->Edit4->setText(c.freq);
        add(c.call);
        ASSERT_EQ(rows(), 3) << c.name;
        EXPECT_EQ(cell(0, 2), ">>") << c.name;
        for (auto it = c.cells.begin(); it != c.cells.end(); ++it)
            EXPECT_EQ(cell(it.key(), 1), it.value()) << c.name << " column " << it.key();
        EXPECT_EQ(Form1->progresivo, 2) << c.name;
        EXPECT_EQ(Form1->StatusBar1->Panel(5), "QSO añadido (" + cell(1, 1) + ")") << c.name;
    }
}

TEST_F(QsoEntryTest, RefusalsChangeNothingAndSayWhy)
{
    struct Case
    {
        const char *name;
        QString call, rcvd, mode, intercambio, exchange, date;
        QLineEdit *TForm1::*box;
    };
    const Case cases[] = {
        {"empty call", "  ", "59", "SSB", "", "", "2024/03/05", &TForm1::Edit1},
        {"short report", "EA1A", "5", "SSB", "", "", "2024/03/05", &TForm1::Edit2},
        {"missing exchange", "EA1A", "59", "SSB", "MAD", " ", "2024/03/05", &TForm1::Edit5},
        {"bad date", "EA1A", "59", "SSB", "", "", "2024/02/30", nullptr},
    };
    for (const Case &c : cases) {
        Form1->intercambio = c.intercambio;
        Form1->Edit5->setEnabled(!c.intercambio.isEmpty());
        Form1->Edit5->setText(c.exchange);
        Form1->ComboBox2->setCurrentText(c.mode);
        Form1->MaskEdit2->setText(c.date);
        Form1->StatusBar1->SetPanel(5, QString());
        add(c.call, c.rcvd);
        EXPECT_EQ(rows(), 2) << c.name;
        EXPECT_TRUE(Form1->StatusBar1->Panel(5).startsWith("QSO no añadido")) << c.name;
        if (c.box)
            EXPECT_EQ((Form1->*c.box)->palette().color(QPalette::Base), QColor(Qt::red)) << c.name;
    }
    // ROS goes through with an empty received report.
    Form1->intercambio.clear();
    Form1->Edit5->setEnabled(false);
    Form1->MaskEdit2->setText("2024/03/05");
    Form1->ComboBox2->setCurrentText("ROS");
    add("EA1A", "");
    EXPECT_EQ(rows(), 3);
}

TEST_F(QsoEntryTest, SerialFollowsTheHighestEvenAfterASort)
{
    add("EA1A");
    add("EA1B");
    add("EA1C");
    EXPECT_EQ(cell(0, 3), "00003");
    Form1->Sortgrid(Form1->StringGrid1, 0, false);
    EXPECT_EQ(cell(0, 1), "00003");
    add("EA1D");
    EXPECT_EQ(cell(0, 4), "00004");
    EXPECT_EQ(Form1->progresivo, 5);
    Form1->StringGrid1->SetCells(0, 2, "00041");
    add("EA1E");
    EXPECT_EQ(cell(0, 5), "00042");
    EXPECT_EQ(Form1->progresivo, 43);
}

TEST_F(QsoEntryTest, PendingRecordFieldsServeOneAttemptOnly)
{
    Form1->bandasocket = "20M";
    Form1->modosocket = "FT8";
    Form1->horasocket = "23:59";
    Form1->fechasocket = "2023/12/31";
    Form1->freqsocket = "14074";
    Form1->enviadasocket = "-10";
    Form1->recibidasocket = "-12";
    Form1->gridsquare = "IN80";
    Form1->comment = "LINEA1\r\nLINEA2";
    add("EA1A");
    const QMap<int, QString> fromRecord = {{2, "23:59"}, {3, "2023/12/31"}, {4, "20M"},  {5, "FT8"},
                                           {6, "-10"},   {7, "-12"},        {13, "1704067140"},
                                           {24, "IN80"}, {27, "LINEA1\\nLINEA2"}, {29, "14.074"}};
    for (auto it = fromRecord.begin(); it != fromRecord.end(); ++it)
        EXPECT_EQ(cell(it.key(), 1), it.value()) << "column " << it.key();
    add("EA1B");
    EXPECT_EQ(cell(4, 2), "40M");
    EXPECT_EQ(cell(2, 2), "10:07");
    EXPECT_EQ(cell(24, 2), "");

    // A refused attempt uses the record up as well.
    Form1->bandasocket = "20M";
    add("");
    add("EA1C");
    EXPECT_EQ(cell(4, 3), "40M");
    EXPECT_TRUE(Form1->bandasocket.isEmpty());
}

TEST_F(QsoEntryTest, PermanentCommentWinsOnlyWhenOn)
{
    Form1->ComentarioPermanente = "QRP";
    const struct
    {
        QString permanente, expected;
    } cases[] = {{"1", "QRP"}, {"0", "HOLA"}, {"2", "HOLA"}};
    int row = 1;
    for (const auto &c : cases) {
        Form1->Permanente = c.permanente;
        Form1->comment = "HOLA";
        add("EA1A");
        EXPECT_EQ(cell(27, row++), c.expected) << c.permanente.toStdString();
    }
    Form1->ActivarComentario1->setChecked(true);
    Form1->ActivarComentario1Click();
    EXPECT_EQ(Form1->Permanente, "1");
    EXPECT_EQ(Form1->StatusBar1->Panel(6), "Comentario Activado");
    EXPECT_EQ(Form1->leekey(QString(), "Mantener"), "1");
    EXPECT_TRUE(Form3->CheckBox1->isChecked());
    Form1->ActivarComentario1->setChecked(false);
    Form1->ActivarComentario1Click();
    EXPECT_EQ(Form1->Permanente, "0");
    EXPECT_EQ(Form1->StatusBar1->Panel(6), "");
    EXPECT_EQ(Form1->leekey(QString(), "Mantener"), "0");
    EXPECT_FALSE(Form3->CheckBox1->isChecked());
}

TEST_F(QsoEntryTest, DupeAndPartialCallHint)
{
    add("EA1ABC");
    Form1->Edit1->setText("E");
    EXPECT_EQ(Form1->SpeedButton1->text(), "&Añadir QSO");
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    Form1->Edit1->setText("EA1");
    EXPECT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    ASSERT_EQ(Form1->ListBox1->count(), 1);
    EXPECT_EQ(Form1->ListBox1->item(0)->text(), "EA1ABC");
    // The mark is a hint: the dupe is still logged.
    add("EA1ABC");
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(cell(1, 2), "EA1ABC");
    Form1->ComboBox1->setCurrentText("20M");
    Form1->compruebapartereves("EA 1");
    EXPECT_EQ(Form1->SpeedButton1->text(), "&Añadir QSO");
    EXPECT_EQ(Form1->ListBox1->count(), 2);
}

TEST_F(QsoEntryTest, AddsRequestedDuringAnAddLandOnceInOrder)
{
    int requested = 0;
    qsoOutlets().udpActivo = [] { return true; };
    qsoOutlets().enviaUdp = [&](const QByteArray &) {
        // A record arriving while the add runs fills the panel and presses the button.
        if (requested++ < 2) {
            Form1->bandasocket = "20M";
            add(requested == 1 ? "EA2B" : "EA3C");
        }
    };
    add("EA1A");
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(cell(1, 1), "EA1A");
    EXPECT_EQ(cell(1, 2), "EA2B");
    EXPECT_EQ(cell(1, 3), "EA3C");
    EXPECT_EQ(cell(4, 1), "40M");
    EXPECT_EQ(cell(4, 2), "20M");
    EXPECT_EQ(cell(0, 3), "00003");
    EXPECT_EQ(cell(0, 4), ">>");
}

TEST_F(QsoEntryTest, RecordArrivingWhileTheCallIsCheckedIsAddedAfterIt)
{
    // Removing the blanks of the typed call processes messages; a record handed
    // over at that moment neither takes the typed QSO's place nor its panel values.
    Form1->Edit1->setText("EA1 A");
    QMetaObject::invokeMethod(
        Form1,
        [this] {
            Form1->bandasocket = "20M";
            add("EA2B");
        },
        Qt::QueuedConnection);
    Form1->SpeedButton1->click();
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(cell(1, 1), "EA1A");
    EXPECT_EQ(cell(4, 1), "40M");
    EXPECT_EQ(cell(1, 2), "EA2B");
    EXPECT_EQ(cell(4, 2), "20M");
    EXPECT_EQ(cell(0, 2), "00002");
}

TEST_F(QsoEntryTest, LanAndUdpMessagesComeFromTheNewRow)
{
    QByteArray toSlaves, udp;
    qsoOutlets().servidorLanActivo = [] { return true; };
    qsoOutlets().enviaAEsclavos = [&](const QByteArray &m) { toSlaves = m; };
    qsoOutlets().udpActivo = [] { return true; };
    qsoOutlets().enviaUdp = [&](const QByteArray &m) { udp = m; };
    Form1->Sincronizar1->menuAction()->setChecked(true);
    Form1->Master1->setChecked(true);
    Form1->bandasocket = "20M";
    Form1->freqsocket = "14074";
    add("EA1A");
    EXPECT_EQ(QString::fromLatin1(toSlaves),
              "<COMMAND:3>Log <parameters:174><BAND:3>20M <CALL:4>EA1A <FREQ:6>14.074 <MODE:3>SSB "
              "<QSO_DATE:8>20240305 <TIME_ON:4>1007 <RST_SENT:2>57 <RST_RCVD:2>59 <GRIDSQUARE:0> "
              "<OPERATOR:0> <MATRI:0> <COMMENT:0> <EOR> ");
    EXPECT_EQ(QString::fromLatin1(udp),
              "<BAND:3>20M <CALL:4>EA1A <FREQ:6>14.074 <MODE:3>SSB <QSO_DATE:8>20240305 <TIME_ON:6>100700 "
              "<RST_SENT:2>57 <RST_RCVD:2>59 <STATION_CALLSIGN:0> <COMMENT:0> <EOR>");

    // A slave without its master says so and keeps the QSO.
    Form1->Esclavo1->setChecked(true);
    add("EA1B");
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "QSO añadido (EA1B)");
    qsoOutlets().conectadoAlMaster = [] { return true; };
    qsoOutlets().enviaAlMaster = [](const QByteArray &) { return false; };
    Form1->enviaComandoLan("x", "Error enviando QSO al MASTER", true);
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "Error enviando QSO al MASTER");
}

TEST_F(QsoEntryTest, EntryPanelTyping)
{
    Form1->Edit4->setText("27.405");
    Form1->CambioBanda();
    EXPECT_EQ(Form1->ComboBox1->currentText(), "11M");
    Form1->Edit4->setText("27.406");
    Form1->CambioBanda();
    EXPECT_EQ(Form1->ComboBox1->currentText(), "11M");
    EXPECT_EQ(dialogs->texts().last(), mensajeFrecuenciaFueraDeBanda());
    Form1->Edit4->setText("7.1");
    QString comma = "7,1";
    int pos = 2;
    EXPECT_EQ(Form1->Edit4->validator()->validate(comma, pos), QValidator::Invalid);
    EXPECT_EQ(Form1->leekey(QString(), "LastFreq"), "7.1");

    Form1->ComboBox1->setCurrentText("20M");
    Form1->ComboBox1Change();
    EXPECT_EQ(Form1->Edit4->text(), "14.070");
    Form1->ComboBox1->setCurrentText("6CM");
    Form1->ComboBox1Change();
    EXPECT_EQ(Form1->Edit4->text(), "14.070");

    Form1->ComboBox2->setCurrentText("CW");
    Form1->Edit2->setText("579");
    Form1->Edit1Enter();
    EXPECT_EQ(Form1->Edit2->text(), "599");
    Form1->ComboBox2->setCurrentText("SSB");
    Form1->Edit1Enter();
    EXPECT_EQ(Form1->Edit3->text(), "59");
    Form1->Edit2->setText("57");
    Form1->Edit3->setText("55");
    Form1->Edit1Enter();
    EXPECT_EQ(Form1->Edit2->text(), "57");
    Form1->ComboBox2->setCurrentText("FT8");
    Form1->ComboBox2Change();
    EXPECT_EQ(Form1->Edit3->text(), "+00");
}

TEST_F(QsoEntryTest, ClockFollowsUtcOnlyInRealTime)
{
    Form1->Timer1Timer();
    EXPECT_EQ(Form1->MaskEdit1->text(), "10:07");
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox1Click();
    EXPECT_FALSE(Form1->MaskEdit1->isEnabled());
    Form1->Timer1Timer();
    EXPECT_EQ(Form1->MaskEdit2->text(), FechaUTC());
    EXPECT_EQ(Form1->Label33->text().size(), 5);
}

TEST(UtcClock, FormatsAndQsoMoments)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 5, 59), Qt::UTC);
    EXPECT_EQ(HoraUTC(t), "09:05");
    EXPECT_EQ(FechaUTC(t), "2024/03/05");
    // A moment an hour behind UTC late in the evening is already the next day in UTC.
    const QDateTime evening(QDate(2024, 12, 31), QTime(23, 30), Qt::OffsetFromUTC, -3600);
    EXPECT_EQ(HoraUTC(evening), "00:30");
    EXPECT_EQ(FechaUTC(evening), "2025/01/01");
    EXPECT_EQ(HoraUTC(QDateTime()), "");
    EXPECT_EQ(FechaUTC(QDateTime()), "");
    EXPECT_EQ(momentoQso("2024/03/05", "09:05")->toSecsSinceEpoch(), 1709629500);
    for (const auto &[fecha, hora] : {std::pair{"2024/02/30", "10:00"}, {"2024/03/05", "24:00"},
                                      {"/  /", "10:00"}, {"2024/03/05", ":"}, {"ABCD/EF/GH", "10:00"}})
        EXPECT_FALSE(momentoQso(fecha, hora)) << fecha << " " << hora;
}

TEST(BandPlan, RangesDefaultsAndFrequencyColumn)
{
    const std::pair<double, const char *> bands[] = {{27.405, "11M"}, {27.406, ""}, {7.0, "40M"},
                                                     {2.0, "160M"},   {5925, "6CM"}, {26.965, "11M"},
                                                     {10.15, "30M"},  {3400, "9CM"}};
    for (const auto &[mhz, band] : bands)
        EXPECT_EQ(bandaDeFrecuencia(mhz), band) << mhz;
    EXPECT_EQ(frecuenciaPorDefecto("11M"), "27.165");
    EXPECT_EQ(frecuenciaPorDefecto("6CM"), "");
    const std::tuple<const char *, const char *, const char *> freqs[] = {
        {"40M", "7030", "7.030"}, {"20M", "14.074", "14.074"}, {"2M", "144,300", "144.300"},
        {"40M", "abc", ""},       {"9CM", "3400", "3400"}};
    for (const auto &[band, text, stored] : freqs)
        EXPECT_EQ(frecuenciaDeColumna(band, text), stored) << band << " " << text;
}

} // namespace
