// Backups and the eQSL inbox: a disk backup and its restore of 10 log books
// holding 100 000 QSOs, the panel's listing of a 10 000-record inbox, and the
// longest stall of the user-interface thread while a 100 000-QSO pair goes to
// the club's server and back over loopback.
#include "bench/grid_file_of_qsos.h"
#include "exchange/backup/cloud_backup.h"
#include "exchange/backup/staged_files.h"
#include "exchange/backup/zip_backup.h"
#include "exchange/eqsl/eqsl_inbox.h"
#include "platform/grid_model.h"
#include "core/grid/grid_sort.h"
#include "support/ftp_stand_in.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

void fillLogs(const QString &logs, int books, int qsos)
{
    QDir().mkpath(logs);
    for (int b = 0; b < books; ++b) {
        const QString name = logs + "/LIBRO" + QString::number(b);
        write(name + ".grd", gridFileOfQsos(qsos / books, b));
        write(name + ".zqe", QByteArray("LIBRO\r\n").repeated(101));
    }
}

void BM_DiskBackupOf10Books100000Qsos(benchmark::State &state)
{
    QTemporaryDir dir;
    fillLogs(dir.filePath("logs"), 10, 100000);
    for (auto _ : state) {
        QString error;
        if (!backup::createArchive(dir.filePath("logs"), dir.filePath("copia.wdq"), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_DiskBackupOf10Books100000Qsos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreOf10Books100000Qsos(benchmark::State &state)
{
    QTemporaryDir dir;
    fillLogs(dir.filePath("logs"), 10, 100000);
    backup::createArchive(dir.filePath("logs"), dir.filePath("copia.wdq"), nullptr);
    for (auto _ : state) {
        QList<backup::ArchiveEntry> entries;
        QString error;
        StagedFiles files;
        bool ok = backup::readArchive(dir.filePath("copia.wdq"), entries, &error);
        for (const auto &e : entries)
            ok = ok && files.stage(dir.filePath("logs/" + e.name), e.bytes, &error);
        if (!ok || !files.commit(&error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_RestoreOf10Books100000Qsos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InboxOf10000RecordsListed(benchmark::State &state)
{
    QString file = "eQSL.cc DownloadInBox\r\n<EOH>\r\n";
    for (int i = 0; i < 10000; ++i)
        file += QString("<CALL:6>EA%1<QSO_DATE:8>2024%2%3<TIME_ON:6>140700<BAND:3>20M<MODE:3>SSB"
                        "<RST_SENT:2>59<RST_RCVD:2>57<QSLMSG:16>Thanks for QSO!<EOR>\r\n")
                    .arg(1000 + i % 9000, 4, 10, QChar('0'))
                    .arg(1 + i % 12, 2, 10, QChar('0'))
                    .arg(1 + i % 28, 2, 10, QChar('0'));
    for (auto _ : state) {
        const QList<QStringList> rows = eqsl::boxRecords(file);
        GridModel g(6, 1);
        g.SetFixedRows(0);
        g.SetRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            g.SetRowCells(r, rows[r]);
        sortGridRows(g, 1, 0, g.RowCount() - 2, false, false);
        benchmark::DoNotOptimize(g.RowCount());
    }
}
BENCHMARK(BM_InboxOf10000RecordsListed)->Unit(benchmark::kMillisecond);

// The longest gap between ticks of a 1 ms timer while the work runs.
template<class Start>
qint64 longestStall(Start start)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    start([&loop] { loop.quit(); });
    loop.exec();
    return longest;
}

void BM_UiStallDuringFtpUploadAndDownloadOf100000Qsos(benchmark::State &state)
{
    FtpStandIn server;
    if (!server.running()) {
        state.SkipWithError("no FTP server");
        return;
    }
    QTemporaryDir dir;
    fillLogs(dir.filePath("logs"), 1, 100000);
    FtpAccount account{"127.0.0.1", server.port(), FtpStandIn::user(), FtpStandIn::password()};
    auto cancel = std::make_shared<std::atomic_bool>(false);
    QObject context;
    qint64 worst = 0;
    for (auto _ : state) {
        bool ok = false;
        worst = qMax(worst, longestStall([&](std::function<void()> quit) {
            backup::uploadLogBook(account, "BENCH", "20240305_1407_", dir.filePath("logs/LIBRO0.grd"),
                                  dir.filePath("logs/LIBRO0.zqe"), cancel, &context,
                                  [&ok, quit](bool done, const QString &) {
                                      ok = done;
                                      quit();
                                  });
        }));
        worst = qMax(worst, longestStall([&](std::function<void()> quit) {
            backup::downloadBackup(account, "BENCH", "20240305_1407_LIBRO0.zqe", dir.filePath("logs"), cancel,
                                   &context,
                                   [&ok, quit](bool done, const QString &, std::shared_ptr<StagedFiles> files) {
                                       ok = ok && done && files->commit(nullptr);
                                       quit();
                                   });
        }));
        if (!ok)
            state.SkipWithError("transfer failed");
    }
    state.counters["longest_stall_ms"] = double(worst);
}
BENCHMARK(BM_UiStallDuringFtpUploadAndDownloadOf100000Qsos)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
