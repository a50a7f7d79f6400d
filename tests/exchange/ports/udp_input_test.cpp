#include "app/main_window.h"
#include "core/grid/grid_background_save.h"
#include "core/grid/grid_save_turn.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

// What WSJT-X and JTDX broadcast for a logged QSO.
QByteArray wsjtx(const QByteArray &fields)
{
    return "<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n" + fields + " <EOR>";
}

const QByteArray kFt8 = "<call:6>K1ABCD <gridsquare:4>FN42 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 "
                        "<qso_date:8>20240305 <time_on:6>101530 <qso_date_off:8>20240305 <time_off:6>101645 "
                        "<band:3>20m <freq:9>14.075580 <station_callsign:5>EA1ZZ <my_gridsquare:4>IN73 "
                        "<tx_pwr:2>50 <comment:11>tnx fer qso <name:7>";

class UdpInputTest : public PortsFixture
{
protected:
    void SetUp() override
    {
        PortsFixture::SetUp();
        switchApi(true);
    }
    // Sends the datagram and waits for its row, or for a status text when none comes.
    void expectRecord(const QByteArray &d, const QMap<int, QString> &cells, const char *name)
    {
        const int before = rows();
        sendDatagram(d);
        ASSERT_TRUE(waitRows(before + 1)) << name << ": " << panel(5).toStdString();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            EXPECT_EQ(cell(it.key(), before - 1), it.value()) << name << " column " << it.key();
    }
};

TEST_F(UdpInputTest, RecordsOfOtherProgramsAreLogged)
{
    expectRecord(wsjtx(kFt8 + QString::fromUtf8("Jürgen").toUtf8()),
                 {{1, "K1ABCD"}, {2, "10:15"}, {3, "2024/03/05"}, {4, "20M"}, {5, "FT8"}, {6, "-10"}, {7, "-12"},
                  {8, "K"}, {24, "FN42"}, {27, "TNX FER QSO"}, {29, "14.075580"}},
                 "WSJT-X FT8");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "20M");
    EXPECT_EQ(Form1->ComboBox2->currentText(), "FT8");
    expectRecord(wsjtx("<call:4>EA3X <mode:4>MFSK <submode:3>FT4 <band:3>40m <rst_sent:0> <rst_rcvd:0> "
                       "<qso_date:8>20240305 <time_on:6>101800"),
                 {{1, "EA3X"}, {5, "FT4"}, {6, ""}, {7, ""}, {4, "40M"}}, "FT4 with empty reports");
    expectRecord("<CALL:4:S>EA4Y <BAND:5>2190M <MODE:3>JT9 <QSO_DATE:8:D>20240305 <TIME_ON:4>1020 "
                 "<RST_SENT:2>59 <RST_RCVD:2>58 <EOR>",
                 {{1, "EA4Y"}, {4, "2190M"}, {5, "JT9"}, {2, "10:20"}, {6, "59"}, {7, "58"}},
                 "band and mode outside the lists, data types");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_EQ(Form1->ComboBox2->currentText(), "FT4");
    // Windows-1252 from a program that does not send UTF-8.
    expectRecord("<CALL:4>EA5Z <COMMENT:4>Pe\xF1" "a <EOR>", {{27, QString::fromUtf8("PEÑA")}}, "Windows-1252");
}

TEST_F(UdpInputTest, RecordsThatCannotBeLoggedAreIgnoredWithTheirReason)
{
    const struct
    {
        QByteArray datagram;
        QString panel;
    } cases[] = {
        {"<BAND:3>20M <MODE:3>SSB <EOR>", "Registro UDP ignorado: sin indicativo (CALL)"},
        {"<STATION_CALLSIGN:5>EA1ZZ <BAND:3>20M <EOR>", "Registro UDP ignorado: sin indicativo (CALL)"},
        {"<CALL:0> <BAND:3>20M <EOR>", "Registro UDP ignorado: sin indicativo (CALL)"},
        {"<CALL:4>EA1A <QSO_DATE:8>20240230 <EOR>",
         QString::fromUtf8("Registro UDP ignorado: fecha no válida (QSO_DATE 20240230)")},
        {"<CALL:4>EA1A <TIME_ON:3>930 <EOR>", QString::fromUtf8("Registro UDP ignorado: hora no válida (TIME_ON 930)")},
    };
    Form1->Edit1->setText("EA9HALF");
    for (const auto &c : cases) {
        sendDatagram(c.datagram);
        EXPECT_TRUE(waitUntil([&] { return panel(5) == c.panel; })) << c.datagram.constData();
    }
    EXPECT_EQ(rows(), 2);
}

TEST_F(UdpInputTest, ABurstIsLoggedOnceInOrder)
{
    const int n = 60;
    for (int i = 0; i < n; ++i)
        sendDatagram("<CALL:6>EA" + QByteArray::number(1000 + i) + " <BAND:3>20M <EOR>");
    ASSERT_TRUE(waitRows(n + 2, 20000));
    waitUntil([] { return false; }, 100);
    ASSERT_EQ(rows(), n + 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(cell(1, i + 1), "EA" + QString::number(1000 + i));
}

TEST_F(UdpInputTest, TheOutputSendsEachNewQsoAsARecord)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, udpOutPort));
    Form1->EnviaUDP1->trigger();
    EXPECT_EQ(panel(3), QString::fromUtf8("Envío UDP Activo"));
    Form1->ComboBox2->setCurrentText("SSB");
    Form1->ComboBox3->addItem("EA1ZZ");
    Form1->ComboBox3->setCurrentText("EA1ZZ");
    Form1->Edit1->setText("EA1ABC");
    Form1->Edit2->setText("59");
    Form1->Edit3->setText("57");
    Form1->SpeedButton1->click();
    ASSERT_TRUE(waitUntil([&] { return receiver.hasPendingDatagrams(); }));
    EXPECT_EQ(receiver.receiveDatagram().data(),
              "<BAND:3>40M <CALL:6>EA1ABC <FREQ:5>7.042 <MODE:3>SSB <QSO_DATE:8>20240305 <TIME_ON:6>100700 "
              "<RST_SENT:2>57 <RST_RCVD:2>59 <STATION_CALLSIGN:5>EA1ZZ <COMMENT:0> <EOR>");

    Form1->EnviaUDP1->trigger();
    EXPECT_EQ(panel(3), "");
    Form1->Edit1->setText("EA2B");
    Form1->SpeedButton1->click();
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(receiver.hasPendingDatagrams());
}

TEST_F(UdpInputTest, TheOutputNeverGoesToABroadcastAddress)
{
    Form1->grabakey("", "UDPDestino", "255.255.255.255");
    Form1->EnviaUDP1->trigger();
    EXPECT_FALSE(Form1->EnviaUDP1->isChecked());
    EXPECT_EQ(panel(3), "");
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().contains("255.255.255.255"));
}

TEST_F(UdpInputTest, BackgroundSavesWaitingForTheirTurnCollapseIntoTheNewest)
{
    Worker::waitForAll();
    const int before = Tguardando::written();
    {
        // An earlier save of the file holds the turn while the log changes ten times.
        GridSaveTurn held(rutagrd);
        for (int i = 0; i < 10; ++i) {
            Form1->StringGrid1->SetCells(27, 1, "CAMBIO " + QString::number(i));
            Tguardando::Create(Form1->StringGrid1, rutagrd);
        }
    }
    Worker::waitForAll();
    EXPECT_EQ(Tguardando::written() - before, 1);
    EXPECT_TRUE(readLines(rutagrd).contains("CAMBIO 9"));
}

} // namespace
