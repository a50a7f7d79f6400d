#include "app/main_window.h"
#include "core/grid/grid_background_save.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/fields/command_fields.h"
#include "exchange/ports/api_server.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTcpSocket>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <memory>
#include <vector>

namespace {

QString message(const char *start, const QString &fields)
{
    return QString::fromLatin1(start) + adifField("parameters", fields + "<EOR>");
}

QString editar(int row, const QString &call, const QString &date = "20240306", const QString &comment = "NUEVO",
               const QString &freq = "14,074")
{
    return message("<COMMAND:6>EDITAR ",
                   adifField("BAND", "20M") + adifField("CALL", call) + adifField("FREQ", freq)
                       + adifField("MODE", "CW") + adifField("QSO_DATE", date) + adifField("TIME_ON", "0930")
                       + adifField("RST_SENT", "599") + adifField("RST_RCVD", "579")
                       + adifField("GRIDSQUARE", "IN80") + adifField("OPERATOR", "PEPE")
                       + adifField("EMAIL", "a@b.es") + adifField("COMMENT", comment)
                       + adifField("UNDIPLOM", "DME+") + (row < 0 ? QString() : adifField("ESTE", QString::number(row))));
}

class ApiPortTest : public PortsFixture
{
protected:
    void SetUp() override
    {
        PortsFixture::SetUp();
        switchApi(true);
        ASSERT_TRUE(connectClient());
    }
    bool connectClient()
    {
        client.connectToHost(QHostAddress::LocalHost, apiPort);
        return client.waitForConnected(3000);
    }
    // Writes the pieces one by one, letting the program read between them.
    void write(const QList<QByteArray> &pieces)
    {
        for (const QByteArray &p : pieces) {
            client.write(p);
            client.waitForBytesWritten(1000);
            waitUntil([] { return false; }, 5);
        }
    }
    void send(const QString &text) { write({text.toLatin1()}); }
    // Lets a message that changes nothing run (or not) to its end.
    void settle()
    {
        waitUntil([] { return false; }, 150);
        Worker::waitForAll();
    }
    void addByHand(const QString &call)
    {
        Form1->Edit1->setText(call);
        Form1->Edit2->setText("59");
        Form1->Edit3->setText("59");
        Form1->SpeedButton1->click();
    }
    QStringList row(int r) const { return Form1->StringGrid1->Model()->Rows(r); }

    static QByteArray fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTcpSocket client;
};

TEST_F(ApiPortTest, LogMessagesArriveWhateverTheirFraming)
{
    const QString log = message("<COMMAND:3>Log ", adifField("CALL", "ea1abc") + adifField("BAND", "20M")
                                                       + adifField("FREQ", "14,074") + adifField("QSO_DATE", "20231231")
                                                       + adifField("TIME_ON", "0930") + adifField("TX_PWR", "100")
                                                       + adifField("COMMENT", "hola"));
    const QByteArray bytes = log.toLatin1();
    write({bytes.left(7), bytes.mid(7, 30), bytes.mid(37)});
    ASSERT_TRUE(waitRows(3));
    EXPECT_EQ(cell(1, 1), "EA1ABC");
    EXPECT_EQ(cell(4, 1), "20M");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M"); // the selector is not changed by LOG
    EXPECT_EQ(cell(2, 1), "09:30");
    EXPECT_EQ(cell(3, 1), "2023/12/31");
    EXPECT_EQ(cell(29, 1), "14.074");
    EXPECT_EQ(cell(27, 1), "HOLA");
    EXPECT_EQ(cell(8, 1), "EA");

    const QByteArray two = (message("<COMMAND:3>Log ", adifField("CALL", "EA2B")) + message("<COMMAND:3>Log ", adifField("CALL", "EA3C"))).toLatin1();
    write({two});
    QList<QByteArray> single;
    for (char c : message("<COMMAND:3>Log ", adifField("CALL", "EA4D")).toLatin1())
        single << QByteArray(1, c);
    write(single);
    write({"<command:3>Log<parameters:18><call:4>ea5e <eor>"});
    ASSERT_TRUE(waitRows(7));
    EXPECT_EQ(QStringList({cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5)}),
              QStringList({"EA2B", "EA3C", "EA4D", "EA5E"}));
}

TEST_F(ApiPortTest, AStreamOfMessagesIsLoggedWhole)
{
    // Written faster than the log takes them, in pieces of any size: more text
    // arrives while each add runs.
    QByteArray all;
    const int n = 80;
    for (int i = 0; i < n; ++i)
        all += message("<COMMAND:3>Log ", adifField("CALL", "EA" + QString::number(1000 + i))).toLatin1();
    QThread *writer = QThread::create([all, port = apiPort] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(5000))
            return;
        for (qsizetype pos = 0; pos < all.size(); pos += 37)
            s.write(all.mid(pos, 37));
        while (s.bytesToWrite() > 0 && s.waitForBytesWritten(20000)) {
        }
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(20000);
    });
    writer->start();
    EXPECT_TRUE(waitRows(n + 2, 30000)) << rows();
    waitUntil([&] { return writer->isFinished(); }, 30000);
    delete writer;
    ASSERT_EQ(rows(), n + 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(cell(1, i + 1), "EA" + QString::number(1000 + i));
}

TEST_F(ApiPortTest, RefusedMessagesWriteAndSaveNothing)
{
    addByHand("EA1A");
    addByHand("EA2B");
    Worker::waitForAll();
    const QStringList before1 = row(1), before2 = row(2);
    const QString file = fileText(rutagrd);
    const int saves = Tguardando::written();
    struct Case
    {
        const char *name;
        QString text;
        QString panel;
    };
    const Case cases[] = {
        {"header row", editar(0, "EA9Z"), "EDITAR rechazado: la fila 0 no es un QSO"},
        {"end-marker row", editar(3, "EA9Z"), "EDITAR rechazado: la fila 3 no es un QSO"},
        {"beyond the grid", editar(40, "EA9Z"), "EDITAR rechazado: la fila 40 no es un QSO"},
        {"no ESTE", editar(-1, "EA9Z"), "EDITAR rechazado: falta ESTE"},
        {"bad date", editar(1, "EA9Z", "20230230"), QString::fromUtf8("EDITAR rechazado: fecha no válida (QSO_DATE 20230230)")},
        {"LOG bad time", message("<COMMAND:3>Log ", adifField("CALL", "EA9Z") + adifField("TIME_ON", "2460")),
         QString::fromUtf8("LOG rechazado: hora no válida (TIME_ON 2460)")},
        {"LOG data-type date", message("<COMMAND:3>Log ", adifField("CALL", "EA9Z") + "<QSO_DATE:8:D>20231301 "),
         QString::fromUtf8("LOG rechazado: fecha no válida (QSO_DATE 20231301)")},
        {"LOG bad length", message("<COMMAND:3>Log ", "<CALL:-4>EA9Z "),
         QString::fromUtf8("LOG rechazado: longitud no válida en CALL")},
        {"ELIMINAR row 0", message("<COMMAND:8>ELIMINAR ", adifField("elimina", "0")),
         "ELIMINAR rechazado: la fila 0 no es un QSO"},
        {"ELIMINAR end marker", message("<COMMAND:8>ELIMINAR ", adifField("elimina", "3")),
         "ELIMINAR rechazado: la fila 3 no es un QSO"},
    };
    for (const Case &c : cases) {
        send(c.text);
        ASSERT_TRUE(waitUntil([&] { return panel(5) == c.panel; })) << c.name << ": " << panel(5).toStdString();
        settle();
        EXPECT_EQ(rows(), 4) << c.name;
        EXPECT_EQ(row(1), before1) << c.name;
        EXPECT_EQ(row(2), before2) << c.name;
    }
    EXPECT_EQ(Tguardando::written(), saves);
    EXPECT_EQ(fileText(rutagrd), file);
}

TEST_F(ApiPortTest, EditarChangesItsOwnRowOnly)
{
    addByHand("EA1A");
    addByHand("EA2B");
    GridModel *grid = Form1->StringGrid1->Model();
    for (int c = 19; c <= 23; ++c) {
        grid->SetCells(c, 1, "DATO1");
        grid->SetCells(c, 2, "DATO2");
    }
    const QStringList untouched = row(1);
    Form1->Edit4->setText("7.042");
    // A value holding a field name is plain text.
    send(editar(2, "EA2B", "20240306", "VER <ESTE:1>7"));
    ASSERT_TRUE(waitUntil([&] { return cell(27, 2) == "VER <ESTE:1>7"; }));
    EXPECT_EQ(row(1), untouched);
    EXPECT_EQ(Form1->Edit4->text(), "7.042");
    const QStringList edited = row(2);
    const QMap<int, QString> expected{{1, "EA2B"}, {2, "09:30"}, {3, "2024/03/06"}, {4, "20M"}, {5, "CW"},
                                      {6, "599"},  {7, "579"},   {12, "PEPE"},      {13, "1709717400"},
                                      {19, "DATO2"}, {23, "DATO2"}, {24, "IN80"}, {25, "A@B.ES"},
                                      {28, "DME+"}, {29, "14.074"}, {8, "EA"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(edited[it.key()], it.value()) << "column " << it.key();

    // Another call: the contact's name and address go, its entity follows the call.
    // (The lookups of the rows selected before end first: the last to write wins the panel.)
    Worker::waitForAll();
    send(editar(2, "K1ABC"));
    ASSERT_TRUE(waitUntil([&] { return cell(1, 2) == "K1ABC"; }));
    for (int c = 19; c <= 23; ++c)
        EXPECT_EQ(cell(c, 2), "") << c;
    EXPECT_EQ(cell(8, 2), "K");
    EXPECT_EQ(Form1->Label22->text(), "K");
}

TEST_F(ApiPortTest, EliminarDeletesAQsoRow)
{
    addByHand("EA1A");
    addByHand("EA2B");
    addByHand("EA3C");
    send(message("<COMMAND:8>ELIMINAR ", adifField("elimina", "2")));
    ASSERT_TRUE(waitUntil([&] { return rows() == 4; }));
    EXPECT_EQ(cell(1, 1), "EA1A");
    EXPECT_EQ(cell(1, 2), "EA3C");
    EXPECT_EQ(panel(5), "QSO eliminado");
    EXPECT_EQ(Form1->StringGrid1->Row(), 2);
}

TEST_F(ApiPortTest, DiplomaReplacesTheAwardList)
{
    send(message("<COMMAND:7>DIPLOMA ", adifField("DIPLOMAS", " dme | |iota|\r\nwaz|Dme2 ||")));
    ASSERT_TRUE(waitUntil([&] { return panel(5) == "Diplomas actualizados"; }));
    QStringList lines;
    ASSERT_TRUE(readLines(programPath("diplomas.kjz"), lines));
    EXPECT_EQ(lines, QStringList({"DME", "DME2", "IOTA", "WAZ"}));
    QStringList items;
    for (int i = 0; i < Form5->ComboBox4->count(); ++i)
        items << Form5->ComboBox4->itemText(i);
    EXPECT_EQ(items, lines);
}

TEST_F(ApiPortTest, DesconectarEndsSharing)
{
    Form1->Sincronizar1->menuAction()->setChecked(true);
    Form1->Master1->setChecked(true);
    send("<COMMAND:11>DESCONECTAR<EOR>");
    ASSERT_TRUE(waitUntil([&] { return panel(5) == "Desconectado del MASTER"; }));
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(Form1->Master1->isChecked());
    EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
    EXPECT_EQ(panel(7), "");
    EXPECT_TRUE(Form1->ImportarADIF1->isEnabled());
    EXPECT_TRUE(dialogs->texts().contains("Te has desconectado del MASTER porque ha cambiado de log..."));
}

TEST_F(ApiPortTest, AnUnfinishedMessagePastTheLimitClosesTheConnection)
{
    client.write("<COMMAND:3>Log <parameters:99999999>");
    client.write(QByteArray(ApiServer::kMaxPending + 10, 'x'));
    ASSERT_TRUE(waitUntil([&] { return panel(5).startsWith(QString::fromUtf8("API: conexión cerrada")); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(rows(), 2);
}

TEST_F(ApiPortTest, IdleConnectionsGiveWayToALoggingProgram)
{
    // `client` and idle connections take every place.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto open = [&](std::vector<std::unique_ptr<QTcpSocket>> &into) {
        into.push_back(std::make_unique<QTcpSocket>());
        into.back()->connectToHost(QHostAddress::LocalHost, apiPort);
        return into.back()->waitForConnected(3000);
    };
    for (int n = 1; n < ApiServer::kMaxConnections; ++n)
        ASSERT_TRUE(open(idle));
    const auto closed = [](const QTcpSocket &s) { return s.state() == QAbstractSocket::UnconnectedState; };

    // The logging program's connection takes the place of the one idle the longest.
    QTcpSocket logger;
    logger.connectToHost(QHostAddress::LocalHost, apiPort);
    ASSERT_TRUE(logger.waitForConnected(3000));
    ASSERT_TRUE(waitUntil([&] { return closed(client); }, 3000));
    EXPECT_EQ(panel(5), QString::fromUtf8("API: cerrada la conexión que llevaba más tiempo inactiva, ya había 32 abiertas"));
    int logged = 0;
    const auto log = [&](const QString &call) {
        logger.write(message("<COMMAND:3>Log ", adifField("CALL", call)).toLatin1());
        ++logged;
        return waitRows(logged + 2) && cell(1, logged) == call;
    };
    ASSERT_TRUE(log("EA1ZZ"));

    // While it keeps logging, newcomers take the idle ones' places, the longest idle first.
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(open(newcomers));
        ASSERT_TRUE(waitUntil([&] { return closed(*idle[n]); }, 3000)) << n;
        ASSERT_TRUE(log("EA2Z" + QString(QChar(u'A' + n)))) << n;
    }
    EXPECT_EQ(logger.state(), QAbstractSocket::ConnectedState);
    for (size_t n = 3; n < idle.size(); ++n)
        EXPECT_EQ(idle[n]->state(), QAbstractSocket::ConnectedState) << n;
    for (const auto &s : newcomers)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
}

TEST_F(ApiPortTest, UnfinishedTextIsLimitedAcrossAllConnections)
{
    // Sixteen connections each just under a sixteenth of the limit stay; the next one crosses it.
    const qsizetype each = ApiServer::kMaxPendingTotal / 16 - 1000;
    const QByteArray head = "<COMMAND:3>Log <parameters:99999999>";
    const auto hold = [&](QTcpSocket &s) {
        s.write(head + QByteArray(each - head.size(), 'x'));
        waitUntil([&] { return s.bytesToWrite() == 0; }, 5000);
        waitUntil([] { return false; }, 30);
    };
    hold(client);
    std::vector<std::unique_ptr<QTcpSocket>> others;
    for (int n = 1; n < 16; ++n) {
        others.push_back(std::make_unique<QTcpSocket>());
        others.back()->connectToHost(QHostAddress::LocalHost, apiPort);
        ASSERT_TRUE(others.back()->waitForConnected(3000));
        hold(*others.back());
    }
    EXPECT_FALSE(panel(5).startsWith(QString::fromUtf8("API: conexión cerrada")));
    QTcpSocket last;
    last.connectToHost(QHostAddress::LocalHost, apiPort);
    ASSERT_TRUE(last.waitForConnected(3000));
    hold(last);
    ASSERT_TRUE(waitUntil([&] { return last.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(panel(5), QString::fromUtf8("API: conexión cerrada, más de 16 MiB de mensajes sin terminar"));
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
    for (const auto &s : others)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
}

} // namespace
