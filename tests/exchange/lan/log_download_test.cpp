#include "core/grid/grid_file.h"
#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_files.h"
#include "exchange/lan/log_download.h"
#include "platform/ftp_server/ftp_server.h"
#include "platform/grid_model.h"
#include "support/free_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString download(quint16 port, const QString &target)
{
    QString error;
    QThread *t = QThread::create(
        [&] { error = descargaLogDelMaster("127.0.0.1", port, lanAccount(QString(), QString()), "PRUEBA", target); });
    t->start();
    while (!t->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t->wait();
    delete t;
    return error;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList everything(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A master serving the log book PRUEBA and a slave with its own logs folder.
class LogDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(master.path()).mkpath("logs");
        QDir(slave.path()).mkpath("logs");
        const QString logs = master.filePath("logs");
        GridModel empty(30, 2);
        empty.SetCells(0, 1, ">>");
        grid = encodeGridFile(empty, QList<int>(30, 64));
        write(logs + "/PRUEBA.grd", grid);
        for (int i = 0; i < 101; ++i)
            parameters += (i == 3 ? "1" : "--") + QByteArray("\r\n");
        write(logs + "/PRUEBA.zqe", parameters);

        port = freePort();
        server.start(lanFileServer(kLanUserDefault, kLanPassDefault, logs, master.path()), QHostAddress::LocalHost,
                     port, nullptr);
    }

    QTemporaryDir master, slave;
    const QString target = slave.filePath("logs");
    QByteArray grid, parameters;
    quint16 port = 0;
    FtpServer server;
};

TEST_F(LogDownloadTest, DownloadsWithinOneSecondEachKeepTheirReplacedPair)
{
    write(target + "/PRUEBA.grd", "old");
    write(target + "/PRUEBA.zqe", parameters);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(download(port, target), QString()) << "download " << i;
    const QStringList kept = QDir(target + "/reemplazados").entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), 6) << kept.join(",").toStdString();
    // Nothing of the transfer stays beside the pair.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"PRUEBA.grd", "PRUEBA.zqe", "reemplazados"}));
}

TEST_F(LogDownloadTest, ADownloadWritesThroughTheLinksOfTheLogBook)
{
    // The slave keeps its log books in a synced folder, linked from logs/.
    const QString synced = slave.filePath("sincronizada");
    QDir().mkpath(synced);
    write(synced + "/PRUEBA.grd", "old grid");
    write(synced + "/PRUEBA.zqe", "old parameters");
    ASSERT_TRUE(QFile::link(synced + "/PRUEBA.grd", target + "/PRUEBA.grd"));
    ASSERT_TRUE(QFile::link("../sincronizada/PRUEBA.zqe", target + "/PRUEBA.zqe"));

    EXPECT_EQ(download(port, target), QString());
    for (const char *name : {"/PRUEBA.grd", "/PRUEBA.zqe"})
        EXPECT_TRUE(QFileInfo(target + name).isSymLink()) << name;
    EXPECT_EQ(contents(synced + "/PRUEBA.grd"), grid);
    EXPECT_EQ(contents(synced + "/PRUEBA.zqe"), parameters);
    EXPECT_EQ(everything(synced), (QStringList{"PRUEBA.grd", "PRUEBA.zqe"}));
    EXPECT_EQ(everything(target), (QStringList{"PRUEBA.grd", "PRUEBA.zqe", "reemplazados"}));
    // The pair it replaced is kept as files.
    QList<QByteArray> kept;
    for (const QString &name : everything(target + "/reemplazados"))
        kept << contents(target + "/reemplazados/" + name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{"old grid", "old parameters"}));
}

} // namespace
