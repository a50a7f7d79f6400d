#include "core/grid/grid_file.h"
#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_files.h"
#include "exchange/lan/log_download.h"
#include "platform/ftp_server/ftp_server.h"
#include "platform/grid_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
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

TEST(LogDownload, DownloadsWithinOneSecondEachKeepTheirReplacedPair)
{
    QTemporaryDir master, slave;
    QDir(master.path()).mkpath("logs");
    QDir(slave.path()).mkpath("logs");
    const QString logs = master.filePath("logs");
    GridModel empty(30, 2);
    empty.SetCells(0, 1, ">>");
    write(logs + "/PRUEBA.grd", encodeGridFile(empty, QList<int>(30, 64)));
    QByteArray parameters;
    for (int i = 0; i < 101; ++i)
        parameters += (i == 3 ? "1" : "--") + QByteArray("\r\n");
    write(logs + "/PRUEBA.zqe", parameters);
    const QString target = slave.filePath("logs");
    write(target + "/PRUEBA.grd", "old");
    write(target + "/PRUEBA.zqe", parameters);

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    FtpServer server;
    server.start(lanFileServer(kLanUserDefault, kLanPassDefault, logs, master.path()), QHostAddress::LocalHost, port,
                 nullptr);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(download(port, target), QString()) << "download " << i;
    const QStringList kept = QDir(target + "/reemplazados").entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), 6) << kept.join(",").toStdString();
    // Nothing of the transfer stays beside the pair.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"PRUEBA.grd", "PRUEBA.zqe", "reemplazados"}));
}

} // namespace
