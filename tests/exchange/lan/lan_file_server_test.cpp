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
#include <gtest/gtest.h>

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
        FtpServer::Setup s = lanFileServer(kLanUserDefault, kLanPassDefault, logs, home.path());
        s.loggedIn = [this](const QHostAddress &a) { logins << a; };
        s.failedLoginDelayMs = kDelayMs;
        port = freePort();
        ASSERT_TRUE(server.start(s, QHostAddress::LocalHost, port, nullptr));
    }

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

    // A raw control connection: sends one line and gives the reply line.
    struct Control
    {
        QTcpSocket s;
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
        c.s.connectToHost(QHostAddress::LocalHost, port);
        if (!c.s.waitForConnected(3000) || !c.line().startsWith("220"))
            return false;
        c.ask("USER " + QByteArray(kLanUserDefault));
        return c.ask("PASS " + QByteArray(kLanPassDefault)).startsWith("230");
    }

    // Short, so that refused logins keep the tests fast; the growth is what is checked.
    static constexpr int kDelayMs = 100;
    QTemporaryDir home;
    QString logs;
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
    for (const char *order : {"usual", "command-first"}) {
        QProcess ftplib;
        ftplib.start("/usr/bin/python3",
                     {QStringLiteral(KJZ_SOURCE_DIR) + "/tests/support/ftplib_download.py", "--port",
                      QString::number(port), "--user", kLanUserDefault, "--password", kLanPassDefault, "--name",
                      "GRANDE.grd", "--expect", logs + "/GRANDE.grd", "--times", "40", "--order", order});
        ASSERT_TRUE(waitUntil([&] { return ftplib.state() == QProcess::NotRunning; }, 25000)) << order;
        EXPECT_EQ(ftplib.exitCode(), 0) << order << ": " << ftplib.readAllStandardError().toStdString();
        EXPECT_EQ(ftplib.readAllStandardOutput().trimmed(), "ok 40") << order;
    }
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

} // namespace
