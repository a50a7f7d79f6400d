#include "app/main_window.h"
#include "exchange/fields/command_fields.h"
#include "platform/string_grid.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QComboBox>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

QByteArray logMessage(const QByteArray &fields)
{
    return "<COMMAND:3>Log " + adifField("parameters", QString::fromLatin1(fields + "<EOR>")).toLatin1();
}

QByteArray editarMessage(const QByteArray &fields)
{
    return "<COMMAND:6>EDITAR " + adifField("parameters", QString::fromLatin1(fields + "<EOR>")).toLatin1();
}

class ReceivedValuesTest : public PortsFixture
{
protected:
    void SetUp() override
    {
        PortsFixture::SetUp();
        switchApi(true);
        ASSERT_TRUE(output.bind(QHostAddress::LocalHost, udpOutPort));
        Form1->EnviaUDP1->trigger();
        client.connectToHost(QHostAddress::LocalHost, apiPort);
        ASSERT_TRUE(client.waitForConnected(3000));
    }
    void send(bool udp, const QByteArray &bytes)
    {
        if (udp) {
            sendDatagram(bytes);
            return;
        }
        client.write(bytes);
        client.waitForBytesWritten(1000);
    }

    QUdpSocket output;
    QTcpSocket client;
};

// Sent one after another, as other programs and stations send them: each case
// sees the entry panel the one before it left.
TEST_F(ReceivedValuesTest, WhatIsLoggedAndPassedOnIsWhatWasSent)
{
    const bool udp = true, tcp = false;
    const struct
    {
        const char *name;
        bool udp;
        QByteArray bytes;
        QMap<int, QString> cells; // of the new row; empty when the record is refused
        QString refusal;          // status panel 5 then
    } cases[] = {
        {"UDP FREQ of 9 characters", udp,
         "<call:6>EA1ABC <band:3>20m <freq:9>14.075347 <mode:3>FT8 <qso_date:8>20240316 <time_on:4>1059 "
         "<rst_sent:3>-10 <rst_rcvd:3>-12 <eor>",
         {{1, "EA1ABC"}, {4, "20M"}, {29, "14.075347"}}},
        {"UDP without FREQ after a QSO with one", udp,
         "<call:6>EA7QZX <band:3>40m <mode:3>FT8 <qso_date:8>20240316 <time_on:4>1100 <rst_sent:3>-01 "
         "<rst_rcvd:3>-02 <eor>",
         {{1, "EA7QZX"}, {4, "40M"}, {29, ""}}},
        {"UDP FREQ of 13 characters", udp, "<CALL:4>EA2B <BAND:3>20M <FREQ:13>14.0740000001 <EOR>",
         {{4, "20M"}, {29, "14.074000"}}},
        {"TCP FREQ of 10 characters", tcp, logMessage("<CALL:4>EA3C <BAND:3>20M <FREQ:10>14.0753471 "),
         {{4, "20M"}, {29, "14.075347"}}},
        {"TCP FREQ with a comma", tcp, logMessage("<CALL:4>EA3D <BAND:3>20M <FREQ:6>14,074 "),
         {{29, "14.074"}}},
        {"TCP without FREQ after a QSO with one", tcp, logMessage("<CALL:4>EA3E <BAND:3>40M "),
         {{4, "40M"}, {29, ""}}},
        // Control characters, wherever they stand.
        {"UDP control characters", udp,
         "<CALL:6>EA\x01" "4FG <BAND:3>20M <FREQ:9>14.07\x07" "4\r\n <MODE:3>FT8 <RST_SENT:4>-0\t\x02 "
         "<GRIDSQUARE:5>\x1bIN80 <COMMENT:11>TNX\r\n73\x03KL\n <EOR>",
         {{1, "EA4FG"}, {4, "20M"}, {5, "FT8"}, {6, "-0"}, {24, "IN80"}, {27, "TNX\\n73KL"}, {29, "14.074"}}},
        {"UDP call of NUL bytes", udp, QByteArray("<CALL:4>\0\0\0\0 <BAND:3>20M <EOR>", 30), {},
         "Registro UDP ignorado: sin indicativo (CALL)"},
        {"TCP call of control characters", tcp, logMessage("<CALL:4>\x01\x02\x03\x04 <BAND:3>20M "), {},
         "LOG rechazado: falta el indicativo (CALL)"},
        {"TCP EDITAR to a call of control characters", tcp,
         editarMessage("<CALL:2>\x01\x02 <QSO_DATE:8>20240316 <TIME_ON:4>1100 <ESTE:1>1 "), {},
         "EDITAR rechazado: falta el indicativo (CALL)"},
        {"TCP comment starting with a line break", tcp,
         logMessage("<CALL:4>EA5H <BAND:3>20M <MODE:3>FT8 <COMMENT:9>\r\nLINEA 1 "),
         {{4, "20M"}, {5, "FT8"}, {27, "LINEA 1"}}},
        // Every letter upper-cased, the accented ones too: UTF-8 from a program, Windows-1252 from a station.
        {"UDP accents", udp, QString::fromUtf8("<CALL:4>EA5I <COMMENT:7>qué tal <EOR>").toUtf8(),
         {{27, QString::fromUtf8("QUÉ TAL")}}},
        {"TCP accents", tcp, logMessage("<CALL:4>EA5J <COMMENT:13>l\xEDnea del a\xF1o "),
         {{27, QString::fromUtf8("LÍNEA DEL AÑO")}}},
        // Cut datagrams: the value runs to the end of the text.
        {"UDP cut in the comment", udp, "<CALL:6>EA6IJK <BAND:3>20M <MODE:3>FT8 <COMMENT:20>TNX 73 KL",
         {{4, "20M"}, {5, "FT8"}, {27, "TNX 73 KL"}}},
        {"UDP cut in the band", udp, "<CALL:4>EA6L <MODE:3>FT4 <BAND:3>2", {{4, "20M"}, {5, "FT4"}}},
        {"UDP cut in the mode", udp, "<CALL:4>EA6M <BAND:3>40M <MODE:3>FT", {{4, "40M"}, {5, "FT"}}},
        {"UDP cut in the locator", udp, "<CALL:4>EA6N <GRIDSQUARE:4>P", {{24, "P"}}},
        {"UDP cut in a report", udp, "<CALL:4>EA6O <RST_RCVD:3>-07 <RST_SENT:3>-0", {{6, "-0"}, {7, "-07"}}},
    };
    for (const auto &c : cases) {
        const int before = rows();
        send(c.udp, c.bytes);
        if (c.cells.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return panel(5) == c.refusal; })) << c.name << ": " << panel(5).toStdString();
            EXPECT_EQ(rows(), before) << c.name;
            continue;
        }
        ASSERT_TRUE(waitRows(before + 1)) << c.name << ": " << panel(5).toStdString();
        for (auto it = c.cells.begin(); it != c.cells.end(); ++it)
            EXPECT_EQ(cell(it.key(), before - 1), it.value()) << c.name << ", column " << it.key();
        // The output passes on what the row holds.
        ASSERT_TRUE(waitUntil([&] { return output.hasPendingDatagrams(); })) << c.name;
        const QString sent = QString::fromLatin1(output.receiveDatagram().data());
        EXPECT_TRUE(sent.contains(adifField("FREQ", cell(29, before - 1)))) << c.name << ": " << sent.toStdString();
    }
    EXPECT_FALSE(output.hasPendingDatagrams());
}

// Each record follows a QSO on another band and mode: what it carries is
// logged and passed on, whatever the selectors list or show.
TEST_F(ReceivedValuesTest, BandModeAndFrequencyAreThoseTheRecordCarries)
{
    const bool udp = true, tcp = false;
    const struct
    {
        const char *name;
        bool udp;
        QByteArray bytes;
        const char *band, *mode, *freq;
    } cases[] = {
        {"UDP FT8 on 40 m", udp,
         "<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:5>K1ABC <gridsquare:4>FN42 <mode:3>FT8 "
         "<rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20240316 <time_on:6>101530 <band:3>40m <freq:8>7.075580 "
         "<station_callsign:5>EA1ZZ <eor>",
         "40M", "FT8", "7.075580"},
        {"UDP Q65 as MFSK with its SUBMODE", udp,
         "<call:5>W1XYZ <mode:4>MFSK <submode:3>Q65 <band:2>6m <freq:9>50.275000 <qso_date:8>20240316 "
         "<time_on:6>102000 <rst_sent:3>-15 <rst_rcvd:3>-18 <eor>",
         "6M", "Q65", "50.275000"},
        {"TCP MSK144", tcp, logMessage("<CALL:5>K2DEF <BAND:2>2m <FREQ:7>144.360 <MODE:6>MSK144 "), "2M", "MSK144",
         "144.360"},
        {"UDP JS8 as MFSK with its SUBMODE", udp,
         "<call:5>EA8JS <mode:4>MFSK <submode:3>JS8 <band:3>40m <freq:8>7.078000 <qso_date:8>20240316 "
         "<time_on:6>103000 <rst_sent:3>-05 <rst_rcvd:3>-07 <eor>",
         "40M", "JS8", "7.078000"},
        {"UDP 630 m after 40 m", udp, "<call:4>N1LF <band:4>630m <freq:8>0.474200 <mode:4>WSPR <eor>", "630M",
         "WSPR", "0.474200"},
        {"UDP FT4 as MFSK with its SUBMODE", udp,
         "<call:4>EA3X <mode:4>MFSK <submode:3>FT4 <band:3>20m <freq:9>14.080000 <rst_sent:3>+02 "
         "<rst_rcvd:3>-01 <eor>",
         "20M", "FT4", "14.080000"},
        {"TCP 2190 m after 20 m", tcp, logMessage("<CALL:4>G3LF <BAND:5>2190m <FREQ:8>0.137500 <MODE:2>CW "),
         "2190M", "CW", "0.137500"},
        {"UDP 2190 m after 20 m", udp, "<call:4>G4LF <band:5>2190m <freq:8>0.137500 <mode:3>JT9 <eor>", "2190M",
         "JT9", "0.137500"},
        {"UDP CW on 40 m", udp, "<call:4>EA4C <band:3>40m <freq:8>7.012000 <mode:2>cw <eor>", "40M", "CW",
         "7.012000"},
        {"UDP without BAND, 14.074000 after 40 m", udp, "<call:4>EA5N <freq:9>14.074000 <mode:3>FT8 <eor>", "20M",
         "FT8", "14.074000"},
        {"TCP without BAND, 7.074000 after 20 m", tcp, logMessage("<CALL:4>EA6N <FREQ:8>7.074000 <MODE:3>FT4 "),
         "40M", "FT4", "7.074000"},
        // Only a record without band and frequency is logged on the band the selector shows.
        {"TCP without BAND or FREQ", tcp, logMessage("<CALL:4>EA8N <MODE:3>SSB "), "20M", "SSB", ""},
        {"UDP MSK144 without BAND", udp, "<call:4>EA7N <freq:9>50.260000 <mode:6>MSK144 <eor>", "6M", "MSK144",
         "50.260000"},
    };
    for (const auto &c : cases) {
        const int before = rows();
        send(c.udp, c.bytes);
        ASSERT_TRUE(waitRows(before + 1)) << c.name << ": " << panel(5).toStdString();
        const int row = before - 1;
        EXPECT_EQ(QStringList({cell(4, row), cell(5, row), cell(29, row)}), QStringList({c.band, c.mode, c.freq}))
            << c.name;
        ASSERT_TRUE(waitUntil([&] { return output.hasPendingDatagrams(); })) << c.name;
        const QString sent = QString::fromLatin1(output.receiveDatagram().data());
        for (const QString &f : {adifField("BAND", c.band), adifField("FREQ", c.freq), adifField("MODE", c.mode)})
            EXPECT_TRUE(sent.contains(f)) << c.name << ": " << sent.toStdString();
    }
    EXPECT_FALSE(output.hasPendingDatagrams());
}

TEST_F(ReceivedValuesTest, EditarKeepsNineCharactersOfFreq)
{
    send(true, "<CALL:4>EA1A <BAND:3>20M <FREQ:6>14.074 <EOR>");
    ASSERT_TRUE(waitRows(3));
    send(false, editarMessage("<CALL:4>EA1A <BAND:3>20M <FREQ:10>14.0753471 <QSO_DATE:8>20240316 "
                              "<TIME_ON:4>1100 <COMMENT:6>\x01OK\r\n\x02 <ESTE:1>1 "));
    ASSERT_TRUE(waitUntil([&] { return cell(27, 1) == "OK"; })) << cell(27, 1).toStdString();
    EXPECT_EQ(cell(29, 1), "14.075347");
}

} // namespace
