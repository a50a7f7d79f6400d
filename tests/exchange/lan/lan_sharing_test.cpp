/*
 * Tests LAN sharing with the main window running in this process, the test playing the other side
 * with raw sockets. LanTest picks free message and file ports, exports them through environment
 * variables, and installs an in-memory secret store before the log-book fixture starts. With the
 * program as master, each Peer is a slave socket; connectSlave admits it through permiteEsclavo
 * instead of a file-server login. SlaveTest plays the master with a QTcpServer plus an FtpServer
 * offering PRUEBA, and makes the program a slave. settle pumps events, drains every Peer and waits
 * for background workers before assertions run.
 */
#include "app/main_window.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/fields/command_fields.h"
#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_files.h"
#include "exchange/lan/lan_sharing.h"
#include "exchange/lan/master_address_window.h"
#include "platform/ftp_server/ftp_server.h"
#include "platform/net/ftp_get.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/cutting_ftp_server.h"
#include "support/log_book_fixture.h"
#include "support/ports_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

// Builds a Log command as the LAN carries it: one "parameters" field wrapping a single 20M FT8
// ADIF record ended by <EOR>. Relay checks compare received bytes against this exact text.
QString logMessage(const QString &call)
{
    return "<COMMAND:3>Log "
           + adifField("parameters", adifField("BAND", "20M") + adifField("CALL", call) + adifField("FREQ", "14.074")
                                         + adifField("MODE", "FT8") + adifField("QSO_DATE", "20240306")
                                         + adifField("TIME_ON", "0930") + adifField("RST_SENT", "-10")
                                         + adifField("RST_RCVD", "-12") + "<EOR>");
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString diplomaMessage(const QString &names)
{
    // The whole award list travels as one DIPLOMAS field whose names are separated by '|'.
    return "<COMMAND:7>DIPLOMA " + adifField("parameters", adifField("DIPLOMAS", names) + "<EOR>");
}

// A slave's (or a master's) end of a message connection, driven by the test.
struct Peer
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    // Filled only by take(); bytes stay in the socket buffer until then.
    QByteArray received;
    void send(const QString &text)
    {
        // toLatin1 turns characters outside Latin-1 into '?', so messages built here should keep
        // to Latin-1.
        socket->write(text.toLatin1());
        socket->flush();
    }
    void take()
    {
        received += socket->readAll();
    }
};

class LanTest : public LogBookTest
{
protected:
    void SetUp() override
    {
        // Both ports are exported before LogBookTest::SetUp runs, so the window it builds already
        // sees them.
        lanPort = freePort();
        ftpPort = freePort();
        qputenv("KJZ_PORT_LAN", QByteArray::number(lanPort));
        qputenv("KJZ_PORT_LAN_FTP", QByteArray::number(ftpPort));
        auto store = std::make_unique<MemorySecretStore>();
        // Ownership moves to setSecretStore, but the raw pointer stays usable until TearDown
        // clears the store.
        secrets = store.get();
        setSecretStore(std::move(store));
        LogBookTest::SetUp();
        createLog(NewLog{});
    }
    void TearDown() override
    {
        // Peers close their sockets before the base fixture tears the window down, and the store
        // is removed only after that.
        peers.clear();
        LogBookTest::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_PORT_LAN");
        qunsetenv("KJZ_PORT_LAN_FTP");
    }
    QString panel(int i) const { return Form1->StatusBar1->Panel(i); }
    // The grid keeps two rows besides the QSOs, so three rows count as one QSO.
    int qsos() const { return Form1->StringGrid1->RowCount() - 2; }
    // The servers start once the store has answered with the password.
    void becomeMaster()
    {
        Form1->Master1->trigger();
        // Triggering Master only starts the password read, so the status panel is polled until the
        // servers report they are on.
        ASSERT_TRUE(waitUntil([&] { return panel(5).startsWith("MASTER ON ("); })) << panel(5).toStdString();
        ASSERT_TRUE(Form1->Master1->isChecked());
    }
    // A download from the program's file server, as a slave's client does it.
    bool download(const QString &name, const QString &pass = kLanPassDefault)
    {
        FtpGet r{"127.0.0.1", ftpPort, kLanUserDefault, pass, name};
        r.connectTimeoutMs = 3000;
        QByteArray body;
        bool ok = false;
        // The FTP client blocks, so it runs on its own thread while waitUntil keeps this thread's
        // events moving. The in-process file server needs that to answer.
        QThread *t = QThread::create([&] { ok = ftpGet(r, body, nullptr); });
        t->start();
        waitUntil([&] { return t->isFinished(); }, 10000);
        // waitUntil gives up after 10000 ms; wait() then blocks until the thread really ends, so
        // deleting it is never premature.
        t->wait();
        delete t;
        // A login that works but returns no bytes still counts as failure.
        return ok && !body.isEmpty();
    }
    // A slave that logged in to the file server before connecting.
    Peer &connectSlave()
    {
        // Lets the loopback address in through permiteEsclavo, so the message port keeps this
        // socket without a prior download.
        Form1->permiteEsclavo(QHostAddress::LocalHost);
        peers.emplace_back(std::make_unique<Peer>());
        Peer &p = *peers.back();
        p.socket->connectToHost(QHostAddress::LocalHost, lanPort);
        EXPECT_TRUE(p.socket->waitForConnected(3000));
        // Counted after the new peer was added, so it is the expected total: the second slave
        // waits for "(total: 2)".
        const int before = int(peers.size());
        EXPECT_TRUE(waitUntil([&] { return panel(5).startsWith("Esclavo conectado") && panel(5).endsWith(
                                                 "(total: " + QString::number(before) + ")"); }));
        return p;
    }
    // Lets every socket deliver for a while and gathers what the peers got.
    void settle(int ms = 200)
    {
        // The predicate is never true, so this only runs the event loop for ms milliseconds.
        waitUntil([] { return false; }, ms);
        for (auto &p : peers)
            p->take();
        Worker::waitForAll();
    }
    void addByHand(const QString &call)
    {
        Form1->Edit1->setText(call);
        Form1->Edit2->setText("59");
        Form1->Edit3->setText("59");
        // Fills the entry fields with the call and 59 twice, then clicks the add button, as an
        // operator would.
        Form1->SpeedButton1->click();
    }

    quint16 lanPort = 0, ftpPort = 0;
    std::vector<std::unique_ptr<Peer>> peers;
    MemorySecretStore *secrets = nullptr;
};

// A slave's QSO is applied once, reaches the other slave byte for byte, and never returns to its
// sender. Afterwards the remote-processing flag and the origin socket are reset. A QSO added
// locally then goes to every slave.
TEST_F(LanTest, MasterAppliesASlavesQsoOnceAndRelaysItToTheOthersOnly)
{
    becomeMaster();
    EXPECT_TRUE(Form1->Sincronizar1->menuAction()->isChecked());
    EXPECT_FALSE(Form1->ReEnumerarlog1->isEnabled());
    EXPECT_TRUE(panel(5).startsWith("MASTER ON ("));
    Peer &s1 = connectSlave();
    Peer &s2 = connectSlave();
    const QString m = logMessage("ea4zz");
    s1.send(m);
    ASSERT_TRUE(waitUntil([&] { return qsos() == 1; }));
    settle();
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "EA4ZZ");
    EXPECT_EQ(QString::fromLatin1(s2.received).trimmed(), m.trimmed()) << "relayed as received";
    EXPECT_TRUE(s1.received.isEmpty()) << "never back to its origin";
    EXPECT_FALSE(Form1->FProcesandoRemoto);
    EXPECT_EQ(Form1->SocketOrigen, 0);

    // Cleared so the loop below sees only what the local add sent.
    s2.received.clear();
    addByHand("EA1XX");
    settle();
    ASSERT_EQ(qsos(), 2);
    for (Peer *p : {&s1, &s2}) {
        EXPECT_TRUE(p->received.startsWith("<COMMAND:3>Log ")) << p->received.constData();
        EXPECT_TRUE(p->received.contains("<CALL:5>EA1XX")) << p->received.constData();
    }
}

TEST_F(LanTest, AQsoThatArrivesWhileALocalAddRunsIsNeverSentBack)
{
    becomeMaster();
    Peer &s1 = connectSlave();
    Peer &s2 = connectSlave();
    // The slave's QSO is waiting in the socket when the local add lets events run.
    Form1->Edit1->setText("EA1XX");
    Form1->Edit2->setText("59");
    Form1->Edit3->setText("59");
    // The message is written, and the thread sleeps without running events. The QSO therefore
    // waits in the socket until the click's add lets events run.
    s1.send(logMessage("EA4ZZ"));
    QThread::msleep(100);
    Form1->SpeedButton1->click();
    ASSERT_TRUE(waitUntil([&] { return qsos() == 2; }, 2000))
        << qsos() << " " << Form1->StringGrid1->Cells(1, 1).toStdString() << " " << panel(5).toStdString();
    settle(300);
    // The origin gets only the local EA1XX, while the other slave gets both QSOs, EA4ZZ once.
    EXPECT_EQ(s1.received.count("<COMMAND:3>Log "), 1) << s1.received.constData();
    EXPECT_FALSE(s1.received.contains("EA4ZZ")) << s1.received.constData();
    EXPECT_EQ(s2.received.count("<COMMAND:3>Log "), 2) << s2.received.constData();
    EXPECT_EQ(s2.received.count("EA4ZZ"), 1);
}

TEST_F(LanTest, AwardListFromASlaveReachesTheOthersAsTheMastersSortedList)
{
    becomeMaster();
    Peer &s1 = connectSlave();
    Peer &s2 = connectSlave();
    // Lower case, spaces and empty entries go in. The master passes on its own cleaned, sorted
    // list, not the text it received.
    s1.send(diplomaMessage("zeta| alfa ||beta"));
    // Drains s2 on each poll, since nothing else reads its socket while waiting.
    ASSERT_TRUE(waitUntil([&] { s2.take(); return !s2.received.isEmpty(); }));
    settle();
    EXPECT_EQ(QString::fromLatin1(s2.received), diplomaMessage("ALFA|BETA|ZETA"));
    EXPECT_TRUE(s1.received.isEmpty());
    // The same sorted list is written to the master's award file.
    EXPECT_EQ(readLines(programPath("diplomas.kjz")), (QStringList{"ALFA", "BETA", "ZETA"}));
}

TEST_F(LanTest, RefusedMessagesAndASlavesDisconnectAreNotRelayed)
{
    becomeMaster();
    Peer &s1 = connectSlave();
    Peer &s2 = connectSlave();
    // Neither the slave's DESCONECTAR nor an ELIMINAR command is passed on, and the master keeps
    // running.
    s1.send("<COMMAND:11>DESCONECTAR<EOR>");
    s1.send("<COMMAND:8>ELIMINAR " + adifField("parameters", adifField("elimina", "x") + "<EOR>"));
    settle(400);
    EXPECT_TRUE(s2.received.isEmpty()) << s2.received.constData();
    EXPECT_TRUE(Form1->Master1->isChecked()) << "the master keeps serving";
    EXPECT_TRUE(Form1->Sincronizar1->menuAction()->isChecked());
    // A later Log from the same slave still reaches s2, so that connection is still being served.
    s1.send(logMessage("EA4ZZ"));
    ASSERT_TRUE(waitUntil([&] { s2.take(); return !s2.received.isEmpty(); }));
}

TEST_F(LanTest, ASlaveThatLeavesIsReportedAndTheOthersAreStillServed)
{
    becomeMaster();
    Peer &s1 = connectSlave();
    Peer &s2 = connectSlave();
    s1.socket->abort();
    // The status text counts the slaves left after the abort.
    ASSERT_TRUE(waitUntil([&] { return panel(5) == "Esclavo desconectado: 127.0.0.1 (total: 1)"; }))
        << panel(5).toStdString();
    EXPECT_TRUE(panel(7).endsWith("(1)"));
    EXPECT_TRUE(Form1->Master1->isChecked());
    addByHand("EA1XX");
    settle();
    EXPECT_TRUE(s2.received.contains("<CALL:5>EA1XX"));
}

TEST_F(LanTest, OnlyStationsThatLoggedInToTheFileServerMayConnect)
{
    becomeMaster();
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, lanPort);
    ASSERT_TRUE(stranger.waitForConnected(3000));
    // A station that never logged in to the file server is dropped as soon as it connects.
    EXPECT_TRUE(waitUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(panel(5).startsWith("Esclavo conectado"));
    // A login with the wrong password fails and does not admit the station either.
    EXPECT_FALSE(download("PRUEBA.grd", "wrong"));
    QTcpSocket wrong;
    wrong.connectToHost(QHostAddress::LocalHost, lanPort);
    ASSERT_TRUE(wrong.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return wrong.state() == QAbstractSocket::UnconnectedState; }));

    ASSERT_TRUE(download("PRUEBA.grd"));
    QTcpSocket slave;
    slave.connectToHost(QHostAddress::LocalHost, lanPort);
    ASSERT_TRUE(slave.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return panel(5) == "Esclavo conectado: 127.0.0.1 (total: 1)"; }));
    EXPECT_EQ(slave.state(), QAbstractSocket::ConnectedState);

    // Becoming master again forgets the earlier logins.
    Form1->Desactivado1->trigger();
    becomeMaster();
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, lanPort);
    ASSERT_TRUE(again.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return again.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(LanTest, TheLanPasswordComesFromTheSecretStore)
{
    // The stored password replaces the built-in default for the file server's login.
    secrets->write(kLanPassKey, "otra-clave", nullptr, {});
    becomeMaster();
    EXPECT_FALSE(download("PRUEBA.grd")) << "the default no longer logs in";
    EXPECT_TRUE(download("PRUEBA.grd", "otra-clave"));
}

TEST_F(LanTest, AClickWhileThePasswordIsReadStartsNothing)
{
    QTcpServer probe;
    // Master, then at once Desactivado or Esclavo, while the password is still being read: the
    // late answer must start neither server.
    for (QAction *second : {Form1->Desactivado1, Form1->Esclavo1}) {
        Form1->Master1->trigger();
        second->trigger();
        waitUntil([] { return false; }, 200);
        EXPECT_TRUE(Form1->Desactivado1->isChecked());
        EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
        EXPECT_FALSE(panel(5).startsWith("MASTER ON"));
        // Being able to listen on both ports shows that no server took them.
        EXPECT_TRUE(probe.listen(QHostAddress::Any, lanPort)) << "the message port stays free";
        probe.close();
        EXPECT_TRUE(probe.listen(QHostAddress::Any, ftpPort)) << "the file port stays free";
        probe.close();
    }
}

TEST_F(LanTest, AMasterThatCannotListenSaysSoAndStaysOff)
{
    QTcpServer holder;
    // The message port is already taken, so the master can't start.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, lanPort));
    dialogs->clear();
    Form1->Master1->trigger();
    ASSERT_TRUE(waitUntil([&] { return !dialogs->texts().isEmpty(); }));
    waitUntil([] { return false; }, 100);
    // After a further 100 ms there is still exactly one dialog, and it names the busy port.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().front().contains(QString::number(lanPort)));
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(Form1->Master1->isChecked());
    EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
    EXPECT_TRUE(Form1->ReEnumerarlog1->isEnabled());
    EXPECT_FALSE(panel(5).startsWith("MASTER ON"));
}

TEST_F(LanTest, DesactivadoStaysTickedAndEndsMaster)
{
    Form1->Desactivado1->trigger();
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    becomeMaster();
    // A second Desactivado leaves the item ticked and closes the message port.
    Form1->Desactivado1->trigger();
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
    EXPECT_TRUE(Form1->ReEnumerarlog1->isEnabled());
    EXPECT_TRUE(panel(5).isEmpty());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, lanPort);
    EXPECT_FALSE(s.waitForConnected(500));
}

// The program as slave of a master played by the test: its file server
// offers the log book PRUEBA with one QSO.
class SlaveTest : public LanTest
{
protected:
    void SetUp() override
    {
        LanTest::SetUp();
        // The test's master listens on the message port, where the program as slave connects once
        // its download succeeds.
        ASSERT_TRUE(master.listen(QHostAddress::LocalHost, lanPort));
        QDir(masterHome.path()).mkpath("logs");
        masterLogs = masterHome.filePath("logs");
        // The master's pair: the local parameter file copied, and a grid with one QSO written
        // through writeGrid and moved into the master's folder.
        ASSERT_TRUE(QFile::copy(homePath("logs/PRUEBA.zqe"), masterLogs + "/PRUEBA.zqe"));
        writeGrid("logs/master.grd", {qso("EA9AA")});
        ASSERT_TRUE(QFile::rename(homePath("logs/master.grd"), masterLogs + "/PRUEBA.grd"));
        const FtpServer::Setup s = lanFileServer(kLanUserDefault, kLanPassDefault, masterLogs, masterHome.path());
        // The file server's default account matches what a slave uses when no password has been
        // stored.
        ASSERT_TRUE(files.start(s, QHostAddress::LocalHost, ftpPort, nullptr));
    }
    static QStringList qso(const QString &call)
    {
        // A grid row of 30 columns, with only the first six set.
        QStringList r(30);
        r[0] = "00001";
        r[1] = call;
        r[2] = "09:30";
        r[3] = "2024/03/06";
        r[4] = "20M";
        r[5] = "CW";
        return r;
    }
    void typeMaster(const QString &address, const QString &log)
    {
        // Handles the next modal dialog: the address goes into Edit1, and the log name is typed
        // key by key into Edit2 and ended with Return, so input handling runs as it would for a
        // user.
        dialogs->onModal([=](QWidget *w) {
            auto *f = qobject_cast<TForm50 *>(w);
            EXPECT_NE(f, nullptr);
            f->Edit1->setText(address);
            f->Edit2->setFocus();
            QTest::keyClicks(f->Edit2, log);
            QTest::keyClick(f->Edit2, Qt::Key_Return);
            return f->result();
        });
    }
    std::unique_ptr<Peer> acceptSlave()
    {
        if (!waitUntil([&] { return master.hasPendingConnections(); }))
            return nullptr;
        auto p = std::make_unique<Peer>();
        p->socket.reset(master.nextPendingConnection());
        // nextPendingConnection parents the socket to the server; detaching it leaves the
        // unique_ptr as its only owner.
        p->socket->setParent(nullptr);
        return p;
    }
    // Slave mode is recognised by importing and re-enumerating both being disabled.
    bool locked() const { return !Form1->ImportarADIF1->isEnabled() && !Form1->ReEnumerarlog1->isEnabled(); }

    QTcpServer master;
    QTemporaryDir masterHome;
    QString masterLogs;
    FtpServer files;
};

TEST_F(SlaveTest, ASlaveAppliesTheMastersMessagesSendsItsOwnAndIsFreedWhenTheMasterGoes)
{
    typeMaster("127.0.0.1", "prueba");
    Form1->Esclavo1->trigger();
    // The name was typed as "prueba" and is expected back as "PRUEBA".
    EXPECT_EQ(Form1->lan->remoteName, "PRUEBA") << "typed in lower case, kept in upper case";
    auto m = acceptSlave();
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "EA9AA") << "the master's log book is open";
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel(5) == "Conectado al MASTER"; })) << panel(5).toStdString();
    EXPECT_TRUE(Form1->esEsclavo());
    EXPECT_TRUE(locked());

    m->send(logMessage("EA4ZZ"));
    ASSERT_TRUE(waitUntil([&] { return qsos() == 2; }));
    addByHand("EA1XX");
    waitUntil([] { return false; }, 200);
    m->take();
    // The master's EA4ZZ is not sent back, so only the slave's own EA1XX arrives.
    EXPECT_EQ(m->received.count("<COMMAND:3>Log "), 1) << "only its own QSO: " << m->received.constData();
    EXPECT_TRUE(m->received.contains("<CALL:5>EA1XX"));

    // Closing the master's end must free the slave and unlock the menus.
    m->socket->abort();
    ASSERT_TRUE(waitUntil([&] { return panel(5) == "Desconectado del MASTER"; }));
    EXPECT_FALSE(Form1->esEsclavo());
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(locked());
}

TEST_F(SlaveTest, TheMastersDisconnectEndsSlaveMode)
{
    typeMaster("127.0.0.1", "PRUEBA");
    Form1->Esclavo1->trigger();
    auto m = acceptSlave();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(waitUntil([&] { return Form1->esEsclavo() && panel(5) == "Conectado al MASTER"; }));
    dialogs->clear();
    m->send("<COMMAND:11>DESCONECTAR<EOR>");
    ASSERT_TRUE(waitUntil([&] { return !Form1->esEsclavo(); }));
    // A DESCONECTAR from the master shows this message and ends slave mode.
    EXPECT_TRUE(dialogs->texts().contains("Te has desconectado del MASTER porque ha cambiado de log..."));
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(locked());
}

TEST_F(SlaveTest, ALogNameThatIsMissingOrUnsafeEndsSharing)
{
    const struct
    {
        QString name;
        QString message;
    } cases[] = {
        {"", "No se conoce el nombre del log remoto revisa el nombre del log que tiene el Master abierto."},
        {"--", "No se conoce el nombre del log remoto revisa el nombre del log que tiene el Master abierto."},
        {"../x", QString::fromUtf8("No se ha podido abrir el log ../X: el nombre no es válido.")},
    };
    for (const auto &c : cases) {
        dialogs->clear();
        typeMaster("127.0.0.1", c.name);
        Form1->Esclavo1->trigger();
        EXPECT_TRUE(dialogs->texts().contains(c.message)) << c.name.toStdString();
        EXPECT_TRUE(Form1->Desactivado1->isChecked());
        EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
        // No download host is kept, and no message connection reaches the master.
        EXPECT_TRUE(Form1->lan->IdFTP3Host.isEmpty());
        EXPECT_FALSE(Form1->esEsclavo());
        EXPECT_FALSE(master.hasPendingConnections());
    }
}

TEST_F(SlaveTest, AFailedDownloadLeavesTheLocalPairAndSharingOff)
{
    // Without the parameter file on the master, the download fails part way through the pair.
    QFile::remove(masterLogs + "/PRUEBA.zqe");
    const QByteArray grid = readAll(homePath("logs/PRUEBA.grd")), params = readAll(homePath("logs/PRUEBA.zqe"));
    typeMaster("127.0.0.1", "PRUEBA");
    Form1->Esclavo1->trigger();
    ASSERT_TRUE(waitUntil([&] { return Form1->Desactivado1->isChecked(); }));
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().back().startsWith("Error descargando log por FTP: ")) << dialogs->texts().back().toStdString();
    EXPECT_EQ(readAll(homePath("logs/PRUEBA.grd")), grid);
    EXPECT_EQ(readAll(homePath("logs/PRUEBA.zqe")), params);
    EXPECT_TRUE(Form1->Desactivado1->isChecked());
    EXPECT_FALSE(Form1->esEsclavo());
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(master.hasPendingConnections()) << "no message connection after a failed download";
}

TEST_F(SlaveTest, ADownloadCutHalfWayLeavesTheLocalPairAndSharingOff)
{
    // The real file server gives up its port to a CuttingFtpServer, which cuts the chosen file at
    // half its size in the way each case names.
    files.stop();
    const QByteArray grid = readAll(homePath("logs/PRUEBA.grd")), params = readAll(homePath("logs/PRUEBA.zqe"));
    const QHash<QString, QByteArray> offered{{"PRUEBA.grd", readAll(masterLogs + "/PRUEBA.grd")},
                                             {"PRUEBA.zqe", readAll(masterLogs + "/PRUEBA.zqe")}};
    const struct
    {
        QString file;
        CuttingFtpServer::Cut how;
    } cases[] = {
        {"PRUEBA.grd", CuttingFtpServer::Cut::ClaimsSuccess},
        {"PRUEBA.grd", CuttingFtpServer::Cut::Aborts},
        {"PRUEBA.zqe", CuttingFtpServer::Cut::ClaimsSuccess},
        {"PRUEBA.zqe", CuttingFtpServer::Cut::Vanishes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + std::to_string(int(c.how)));
        CuttingFtpServer cutting(offered, c.file, offered.value(c.file).size() / 2, c.how);
        ASSERT_TRUE(cutting.listen(ftpPort));
        dialogs->clear();
        typeMaster("127.0.0.1", "PRUEBA");
        Form1->Esclavo1->trigger();
        // A failed download can take long, so up to 20000 ms are allowed for sharing to turn off.
        ASSERT_TRUE(waitUntil([&] { return Form1->Desactivado1->isChecked(); }, 20000));
        const QStringList errors = dialogs->texts().filter("Error descargando log por FTP: ");
        ASSERT_EQ(errors.size(), 1) << dialogs->texts().join(" | ").toStdString();
        EXPECT_TRUE(errors[0].startsWith("Error descargando log por FTP: ")) << errors[0].toStdString();
        EXPECT_EQ(readAll(homePath("logs/PRUEBA.grd")), grid);
        EXPECT_EQ(readAll(homePath("logs/PRUEBA.zqe")), params);
        // A failed download keeps no replaced copy and leaves no ".descarga" file behind.
        EXPECT_FALSE(QDir(homePath("logs/reemplazados")).exists());
        EXPECT_TRUE(QDir(homePath("logs")).entryList(QDir::Hidden | QDir::Files).filter(".descarga").isEmpty());
        EXPECT_FALSE(Form1->esEsclavo());
        EXPECT_FALSE(Form1->Sincronizar1->menuAction()->isChecked());
        EXPECT_TRUE(Form1->lan->IdFTP3Host.isEmpty());
        waitUntil([] { return false; }, 100);
        EXPECT_FALSE(master.hasPendingConnections()) << "no message connection after a failed download";
    }
}

TEST_F(SlaveTest, TheReplacedLocalPairIsKeptWhole)
{
    const QByteArray grid = readAll(homePath("logs/PRUEBA.grd"));
    typeMaster("127.0.0.1", "PRUEBA");
    Form1->Esclavo1->trigger();
    ASSERT_NE(acceptSlave(), nullptr);
    // Sorted by name, the grid copy "PRUEBA-….grd" comes before the parameter copy, so kept[0] is
    // the old grid.
    const QStringList kept = QDir(homePath("logs/reemplazados")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2) << kept.join(",").toStdString();
    EXPECT_TRUE(kept[0].startsWith("PRUEBA-") && kept[0].endsWith(".grd"));
    EXPECT_EQ(readAll(homePath("logs/reemplazados/" + kept[0])), grid);
    // The local grid now holds the master's bytes.
    EXPECT_EQ(readAll(homePath("logs/PRUEBA.grd")), readAll(masterLogs + "/PRUEBA.grd"));
    EXPECT_TRUE(QDir(homePath("logs")).entryList(QDir::Hidden | QDir::Files).filter(".descarga").isEmpty());
}

} // namespace
