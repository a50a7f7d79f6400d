#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_files.h"
#include "platform/ftp_server/ftp_server.h"
#include "platform/net/ftp_get.h"
#include "support/ports_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The master's file server over a program folder with logs/ in it.
class LanFileServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(home.path()).mkpath("logs");
        logs = home.filePath("logs");
        write(logs + "/PRUEBA.grd", "grid");
        write(logs + "/PRUEBA.zqe", "params");
        write(logs + "/.oculto.grd", "hidden");
        write(logs + "/notas.txt", "other");
        write(home.filePath("config.ini"), "[section 1]\nsecret=1\n");
        write(home.filePath("diplomas.kjz"), "DME\r\n");
        QFile::link(home.filePath("config.ini"), logs + "/enlace.grd");
        // A log book kept in a synced folder, linked from logs/.
        QDir(home.path()).mkpath("sincronizada");
        write(home.filePath("sincronizada/ENLAZADO.grd"), "linked grid");
        QFile::link("../sincronizada/ENLAZADO.grd", logs + "/ENLAZADO.grd");
        setup = lanFileServer(kLanUserDefault, kLanPassDefault, logs, home.path());
        setup.loggedIn = [this](const QHostAddress &a) { logins << a; };
        setup.failedLoginDelayMs = kDelayMs;
        port = freePort();
        ASSERT_TRUE(server.start(setup, QHostAddress::LocalHost, port, nullptr));
    }
    // Starts the server again with a changed setup.
    void restart() { ASSERT_TRUE(server.start(setup, QHostAddress::LocalHost, port, nullptr)); }

    // A download by the slave's client, while the server answers on this thread.
    bool get(const QString &name, QByteArray &body, QString *error = nullptr, const QString &pass = kLanPassDefault,
             const QString &user = kLanUserDefault)
    {
        FtpGet r{"127.0.0.1", port, user, pass, name};
        r.connectTimeoutMs = 3000;
        r.lowSpeedSeconds = 3;
        bool ok = false;
        QString e;
        QThread *t = QThread::create([&] { ok = ftpGet(r, body, &e); });
        t->start();
        waitUntil([&] { return t->isFinished(); }, 10000);
        t->wait();
        delete t;
        if (error)
            *error = e;
        return ok;
    }

    // Python's ftplib downloads name `times` times in that command order, while
    // the server answers on this thread; empty when every copy was right.
    QString ftplibDownloads(const QString &name, int times, const char *order = "usual")
    {
        QProcess ftplib;
        ftplib.start("/usr/bin/python3",
                     {QStringLiteral(KJZ_SOURCE_DIR) + "/tests/support/ftplib_download.py", "--port",
                      QString::number(port), "--user", kLanUserDefault, "--password", kLanPassDefault, "--name", name,
                      "--expect", logs + "/" + name, "--times", QString::number(times), "--order", order});
        if (!waitUntil([&] { return ftplib.state() == QProcess::NotRunning; }, 25000))
            return "ftplib still running";
        const QString out = QString::fromUtf8(ftplib.readAllStandardOutput().trimmed());
        if (ftplib.exitCode() != 0 || out != "ok " + QString::number(times))
            return out + " " + QString::fromUtf8(ftplib.readAllStandardError());
        return QString();
    }

    // A raw control connection: sends one line and gives the reply line.
    struct Control
    {
        QTcpSocket s;
        // Connects from `from` and reads the greeting.
        bool open(quint16 port, const QHostAddress &from = QHostAddress::LocalHost)
        {
            if (from != QHostAddress(QHostAddress::LocalHost) && !s.bind(from, 0))
                return false;
            s.connectToHost(QHostAddress::LocalHost, port);
            return s.waitForConnected(3000) && line().startsWith("220");
        }
        QByteArray line()
        {
            waitUntil([&] { return s.canReadLine(); }, 3000);
            return s.readLine().trimmed();
        }
        QByteArray ask(const QByteArray &cmd)
        {
            s.write(cmd + "\r\n");
            return line();
        }
    };
    bool login(Control &c)
    {
        if (!c.open(port))
            return false;
        c.ask("USER " + QByteArray(kLanUserDefault));
        return c.ask("PASS " + QByteArray(kLanPassDefault)).startsWith("230");
    }

    // Short, so that refused logins keep the tests fast; the growth is what is checked.
    static constexpr int kDelayMs = 100;
    QTemporaryDir home;
    QString logs;
    FtpServer::Setup setup;
    FtpServer server;
    quint16 port = 0;
    QList<QHostAddress> logins;
};

TEST_F(LanFileServerTest, TheSlavesClientDownloadsWithTheLanAccountOnly)
{
    QByteArray body;
    ASSERT_TRUE(get("PRUEBA.grd", body));
    EXPECT_EQ(body, "grid");
    EXPECT_EQ(logins, QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)});
    logins.clear();
    EXPECT_FALSE(get("PRUEBA.grd", body, nullptr, "wrong"));
    for (const char *anon : {"anonymous", "ftp", "guest"})
        EXPECT_FALSE(get("PRUEBA.grd", body, nullptr, "a@b.es", anon)) << anon;
    EXPECT_TRUE(logins.isEmpty());
}

TEST_F(LanFileServerTest, OnlyTheLogBooksAndTheAwardListAreServed)
{
    const struct
    {
        const char *name;
        const char *body; // nullptr: not served
    } cases[] = {
        {"PRUEBA.zqe", "params"},
        {"DIPLOMAS.KJZ", "DME\r\n"},
        {"../config.ini", nullptr},
        {"..\\config.ini", nullptr},
        {"sub/PRUEBA.grd", "grid"},
        {"enlace.grd", nullptr},
        {"ENLAZADO.grd", "linked grid"},
        {"notas.txt", nullptr},
        {".oculto.grd", nullptr},
    };
    for (const auto &c : cases) {
        QByteArray body;
        QString error;
        EXPECT_EQ(get(QString::fromUtf8(c.name), body, &error), c.body != nullptr) << c.name;
        if (c.body)
            EXPECT_EQ(body, QByteArray(c.body)) << c.name;
    }
    Control c;
    ASSERT_TRUE(login(c));
    EXPECT_EQ(c.ask("RETR .."), "550 File not found: ..");
    EXPECT_EQ(c.ask("RETR " + home.filePath("config.ini").toUtf8()),
              "550 File not found: " + home.filePath("config.ini").toUtf8());
}

TEST_F(LanFileServerTest, ListingsShowOnlyTheLogBookFiles)
{
    const QList<FtpServer::Entry> entries = lanListing(logs);
    QStringList names;
    for (const auto &e : entries)
        names << e.name;
    EXPECT_EQ(names, (QStringList{"ENLAZADO.grd", "PRUEBA.grd", "PRUEBA.zqe"}));

    Control c;
    ASSERT_TRUE(login(c));
    const QByteArray pasv = c.ask("EPSV");
    ASSERT_TRUE(pasv.startsWith("229")) << pasv.constData();
    const int p = pasv.mid(pasv.indexOf("|||") + 3).split('|').front().toInt();
    QTcpSocket data;
    data.connectToHost(QHostAddress::LocalHost, quint16(p));
    ASSERT_TRUE(data.waitForConnected(3000));
    EXPECT_TRUE(c.ask("NLST /otra/carpeta").startsWith("150"));
    EXPECT_TRUE(c.line().startsWith("226"));
    waitUntil([&] { return data.state() == QAbstractSocket::UnconnectedState; }, 3000);
    EXPECT_EQ(data.readAll(), "ENLAZADO.grd\r\nPRUEBA.grd\r\nPRUEBA.zqe\r\n");
}

TEST_F(LanFileServerTest, ADataConnectionFromAnotherAddressIsRefused)
{
    Control c;
    ASSERT_TRUE(login(c));
    const QByteArray pasv = c.ask("EPSV");
    const int p = pasv.mid(pasv.indexOf("|||") + 3).split('|').front().toInt();
    QTcpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.2"), 0));
    other.connectToHost(QHostAddress::LocalHost, quint16(p));
    ASSERT_TRUE(other.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return other.state() == QAbstractSocket::UnconnectedState; }, 3000));
    QTcpSocket own;
    own.connectToHost(QHostAddress::LocalHost, quint16(p));
    ASSERT_TRUE(own.waitForConnected(3000));
    EXPECT_TRUE(c.ask("RETR PRUEBA.grd").startsWith("150"));
    EXPECT_TRUE(c.line().startsWith("226"));
    waitUntil([&] { return own.state() == QAbstractSocket::UnconnectedState; }, 3000);
    EXPECT_EQ(own.readAll(), "grid");
    EXPECT_EQ(other.readAll(), "");
}

TEST_F(LanFileServerTest, WritingCommandsAreRefusedAndNothingIsWritten)
{
    Control c;
    ASSERT_TRUE(login(c));
    const QStringList before = QDir(logs).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QByteArray cmd : {"STOR x.grd", "APPE PRUEBA.grd", "STOU", "DELE PRUEBA.grd", "RNFR PRUEBA.grd",
                                 "MKD nueva", "RMD logs", "SITE CHMOD 777 PRUEBA.grd"}) {
        const QByteArray r = c.ask(cmd);
        EXPECT_TRUE(r.startsWith("550") || r.startsWith("502")) << cmd.constData() << ": " << r.constData();
    }
    EXPECT_EQ(QDir(logs).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    QFile f(logs + "/PRUEBA.grd");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "grid");
}

TEST_F(LanFileServerTest, CommandsBeforeLoginAreRefused)
{
    Control c;
    c.s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(c.s.waitForConnected(3000));
    c.line();
    EXPECT_TRUE(c.ask("RETR PRUEBA.grd").startsWith("530"));
    EXPECT_TRUE(c.ask("PASV").startsWith("530"));
}

TEST_F(LanFileServerTest, OrdinaryClientsDownloadManyTimesInEitherCommandOrder)
{
    if (!QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no python3 for ftplib";
    QByteArray grid(200000, 'g'); // more than one read of the data connection
    write(logs + "/GRANDE.grd", grid);
    for (const char *order : {"usual", "command-first"})
        EXPECT_EQ(ftplibDownloads("GRANDE.grd", 40, order), "") << order;
    for (int n = 0; n < 20; ++n) {
        QByteArray body;
        QString error;
        ASSERT_TRUE(get("GRANDE.grd", body, &error)) << n << ": " << error.toStdString();
        ASSERT_EQ(body, grid) << n;
    }
    EXPECT_TRUE(server.isRunning());
}

TEST_F(LanFileServerTest, EachWrongPasswordWaitsLongerAndTheThirdEndsTheConnection)
{
    Control c;
    c.s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(c.s.waitForConnected(3000));
    c.line();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        c.ask("USER " + QByteArray(kLanUserDefault));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(c.ask("PASS mala"), "530 Login incorrect") << attempt;
        EXPECT_GE(t.elapsed(), attempt * kDelayMs - 10) << attempt;
    }
    EXPECT_EQ(c.line(), "421 Too many failed logins");
    EXPECT_TRUE(waitUntil([&] { return c.s.state() == QAbstractSocket::UnconnectedState; }, 3000));

    // Commands sent while a refusal waits are answered after it, in order.
    Control d;
    d.s.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(d.s.waitForConnected(3000));
    d.line();
    d.s.write("USER " + QByteArray(kLanUserDefault) + "\r\nPASS mala\r\nUSER " + kLanUserDefault + "\r\nPASS "
              + kLanPassDefault + "\r\n");
    EXPECT_TRUE(d.line().startsWith("331"));
    EXPECT_EQ(d.line(), "530 Login incorrect");
    EXPECT_TRUE(d.line().startsWith("331"));
    EXPECT_TRUE(d.line().startsWith("230"));
}

TEST_F(LanFileServerTest, IdleConnectionsGiveWayToASlavesDownload)
{
    if (!QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no python3 for ftplib";
    // A slave logged in and idle, then connections that never log in fill the
    // other places (from two other addresses, or from the slave's own one).
    const struct
    {
        const char *name;
        QList<QHostAddress> from;
        bool noop; // each sends NOOP, accepted before login, right before the download
        int stayOpen;
    } cases[] = {
        {"silent, other addresses", {QHostAddress("127.0.0.2"), QHostAddress("127.0.0.3")}, false, 9},
        {"NOOP, other addresses", {QHostAddress("127.0.0.2"), QHostAddress("127.0.0.3")}, true, 9},
        {"silent, the slave's address", {QHostAddress(QHostAddress::LocalHost)}, false, 5},
        {"NOOP, the slave's address", {QHostAddress(QHostAddress::LocalHost)}, true, 5},
    };
    for (const auto &c : cases) {
        restart();
        Control slave;
        ASSERT_TRUE(login(slave)) << c.name;
        std::vector<std::unique_ptr<Control>> idle;
        for (int n = 1; n < setup.maxConnections; ++n) {
            idle.push_back(std::make_unique<Control>());
            ASSERT_TRUE(idle.back()->open(port, c.from[n % c.from.size()])) << c.name << " " << n;
        }
        const auto open = [&] {
            return std::count_if(idle.begin(), idle.end(), [](const auto &i) {
                return i->s.state() == QAbstractSocket::ConnectedState;
            });
        };
        // One address holds at most half the places before login.
        EXPECT_TRUE(waitUntil([&] { return open() == c.stayOpen; }, 3000)) << c.name << ": " << open();
        if (c.noop)
            for (const auto &i : idle)
                if (i->s.state() == QAbstractSocket::ConnectedState)
                    EXPECT_EQ(i->ask("NOOP"), "200 OK") << c.name;
        EXPECT_EQ(ftplibDownloads("PRUEBA.grd", 3), "") << c.name;
        EXPECT_EQ(slave.ask("NOOP"), "200 OK") << c.name;
    }
}

TEST_F(LanFileServerTest, AConnectionNotLoggedInInTimeIsClosedWhateverItSends)
{
    setup.loginTimeoutMs = 1000;
    restart();
    Control in;
    ASSERT_TRUE(login(in));
    QElapsedTimer t;
    t.start();
    Control out;
    ASSERT_TRUE(out.open(port));
    EXPECT_EQ(out.ask("USER " + QByteArray(kLanUserDefault)), "331 Password required");
    QByteArray answer;
    while ((answer = out.ask("NOOP")) == "200 OK" && t.elapsed() < 10000) {
    }
    EXPECT_EQ(answer, "421 Login timeout");
    EXPECT_GE(t.elapsed(), setup.loginTimeoutMs * 9 / 10); // a coarse timer fires up to 5 % early
    EXPECT_TRUE(waitUntil([&] { return out.s.state() == QAbstractSocket::UnconnectedState; }, 3000));
    // A connection that logged in is not timed out by it.
    EXPECT_EQ(in.ask("NOOP"), "200 OK");
}

TEST_F(LanFileServerTest, AGuesserThatReconnectsIsSlowedAsOnOneConnection)
{
    // A guesser that gives up at once learns nothing sooner: after a wrong
    // guess even the right password is checked only once the wait is over.
    QElapsedTimer t;
    {
        Control wrong;
        ASSERT_TRUE(wrong.open(port));
        wrong.ask("USER " + QByteArray(kLanUserDefault));
        t.start();
        wrong.s.write("PASS mala\r\n");
        ASSERT_TRUE(wrong.s.waitForBytesWritten(3000));
    }
    Control right;
    ASSERT_TRUE(right.open(port));
    right.ask("USER " + QByteArray(kLanUserDefault));
    EXPECT_EQ(right.ask("PASS " + QByteArray(kLanPassDefault)), "230 Logged in");
    EXPECT_GE(t.elapsed(), kDelayMs - 10);

    // Each guess on a new connection: the answers wait as long as on one connection.
    for (int guess = 1; guess <= 3; ++guess) {
        Control c;
        ASSERT_TRUE(c.open(port));
        c.ask("USER " + QByteArray(kLanUserDefault));
        t.start();
        EXPECT_EQ(c.ask("PASS mala"), "530 Login incorrect") << guess;
        EXPECT_GE(t.elapsed(), guess * kDelayMs - 10) << guess;
    }
}

TEST_F(LanFileServerTest, ADataConnectionCutByTheClientIsAnsweredWithTransferAborted)
{
    write(logs + "/GRANDE.grd", QByteArray(32 * 1024 * 1024, 'g')); // more than the system buffers take
    const struct
    {
        const char *name;
        const char *file;
        bool duringTransfer; // else closed before RETR is sent
    } cases[] = {
        {"before RETR", "PRUEBA.grd", false},
        {"during the transfer", "GRANDE.grd", true},
    };
    for (const auto &c : cases) {
        Control control;
        ASSERT_TRUE(login(control)) << c.name;
        const QByteArray pasv = control.ask("EPSV");
        const quint16 p = quint16(pasv.mid(pasv.indexOf("|||") + 3).split('|').front().toInt());
        QTcpSocket data;
        if (c.duringTransfer) {
            EXPECT_TRUE(control.ask("RETR " + QByteArray(c.file)).startsWith("150")) << c.name;
            data.connectToHost(QHostAddress::LocalHost, p);
            ASSERT_TRUE(waitUntil([&] { return data.bytesAvailable() > 0; }, 5000)) << c.name;
            data.abort();
        } else {
            data.connectToHost(QHostAddress::LocalHost, p);
            ASSERT_TRUE(data.waitForConnected(3000)) << c.name;
            data.abort();
            // RETR right after the close, before the server has handled it.
            EXPECT_TRUE(control.ask("RETR " + QByteArray(c.file)).startsWith("150")) << c.name;
        }
        EXPECT_EQ(control.line(), "426 Transfer aborted") << c.name;
        // The session goes on: the next download is whole.
        const QByteArray again = control.ask("EPSV");
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, quint16(again.mid(again.indexOf("|||") + 3).split('|').front().toInt()));
        ASSERT_TRUE(next.waitForConnected(3000)) << c.name;
        EXPECT_TRUE(control.ask("RETR PRUEBA.grd").startsWith("150")) << c.name;
        EXPECT_EQ(control.line(), "226 Transfer complete") << c.name;
        waitUntil([&] { return next.state() == QAbstractSocket::UnconnectedState; }, 3000);
        EXPECT_EQ(next.readAll(), "grid") << c.name;
    }
}

} // namespace
