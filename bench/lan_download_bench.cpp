// A slave's download of a master's log book of 100 000 QSOs over loopback:
// both files fetched by FTP, checked and put in place.
#include "bench/grid_file_of_qsos.h"
#include "exchange/lan/lan_account.h"
#include "exchange/lan/lan_files.h"
#include "exchange/lan/log_download.h"
#include "platform/ftp_server/ftp_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

void BM_SlaveDownloads100000Qsos(benchmark::State &state)
{
    QTemporaryDir master, slave;
    QDir(master.path()).mkpath("logs");
    QDir(slave.path()).mkpath("logs");
    const QString logs = master.filePath("logs");
    {
        QFile g(logs + "/GRANDE.grd");
        g.open(QIODevice::WriteOnly);
        g.write(gridFileOfQsos(100000));
        QFile z(logs + "/GRANDE.zqe");
        z.open(QIODevice::WriteOnly);
        QByteArray lines;
        for (int i = 0; i < 101; ++i)
            lines += (i == 3 ? "1" : "--") + QByteArray("\r\n");
        z.write(lines);
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    FtpServer server;
    server.start(lanFileServer(kLanUserDefault, kLanPassDefault, logs, master.path()), QHostAddress::LocalHost, port,
                 nullptr);
    const LanAccount account = lanAccount(QString(), QString());
    const QString target = slave.filePath("logs");
    for (auto _ : state) {
        QString error;
        QThread *t = QThread::create([&] { error = descargaLogDelMaster("127.0.0.1", port, account, "GRANDE", target); });
        t->start();
        while (!t->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t->wait();
        delete t;
        if (!error.isEmpty())
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_SlaveDownloads100000Qsos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
