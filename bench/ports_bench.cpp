// Bursts into the program ports: 1 000 UDP records back to back, and 1 000 LOG
// messages over one API connection in writes of random sizes, into a log of
// 10 000 and of 100 000 QSOs, with the window hidden and, under scripts/with-x,
// shown on a screen. Reports records per second, grid saves run and the longest
// time the user-interface thread ran no event; the burst counts as failed when
// any record is lost, doubled or out of order.
#include "shown_window.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/grid/grid_background_save.h"
#include "exchange/fields/command_fields.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBurst = 1000;

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

void fillLog(int qsos)
{
    GridModel *grid = Form1->StringGrid1->Model();
    grid->BeginUpdate();
    grid->SetRowCount(qsos + 2);
    QStringList row(30);
    for (int r = 1; r <= qsos; ++r) {
        row[0] = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row[1] = "EA" + QString::number(r % 9 + 1) + "X" + QString::number(r);
        row[2] = "10:07";
        row[3] = "2024/03/05";
        row[4] = "40M";
        row[5] = "SSB";
        row[6] = row[7] = "59";
        row[13] = "1709633220";
        grid->SetRowCells(r, row);
    }
    grid->SetCells(0, qsos + 1, ">>");
    grid->EndUpdate();
}

QString callOf(int i)
{
    return "EA" + QString::number(i % 9 + 1) + "B" + QString::number(i);
}

// Runs events until the burst is in the log or 60 s have passed.
bool waitForRows(int rows)
{
    QElapsedTimer t;
    t.start();
    while (Form1->StringGrid1->RowCount() < rows && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return Form1->StringGrid1->RowCount() >= rows;
}

bool burstIntact(int firstRow)
{
    for (int i = 0; i < kBurst; ++i)
        if (Form1->StringGrid1->Cells(1, firstRow + i) != callOf(i))
            return false;
    return Form1->StringGrid1->Cells(0, firstRow + kBurst) == ">>";
}

template<class Send>
void runBurst(benchmark::State &state, Send send)
{
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    const quint16 udp = freePort(), api = freePort();
    qputenv("KJZ_PORT_UDP_IN", QByteArray::number(udp));
    qputenv("KJZ_PORT_API", QByteArray::number(api));
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Yes, {}}; });
    installShippedFiles();
    createWindows();
    QDir().mkpath(programPath("logs"));
    rutagrd = programPath("logs/bench.grd");
    Form1->Panel3->setEnabled(true);
    Form1->PermitirQSOExterno1->setEnabled(true);
    Form1->PermitirQSOExterno1->trigger();
    const int qsos = int(state.range(0));
    double seconds = 0, saves = 0;
    bool intact = true;
    if (state.range(1) != 0 && !showOnScreen(state, Form1)) {
        destroyWindows();
        Dialogs::setResponder({});
        return;
    }
    // A timer due every millisecond: the longest gap between its runs is the longest stall.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = qMax(longestStall, sinceTick.restart());
    });
    for (auto _ : state) {
        state.PauseTiming();
        fillLog(qsos);
        // As opening a log book does: the statistics are counted over the log once.
        Form1->Button1Click();
        Worker::waitForAll();
        const int savesBefore = Tguardando::written();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        sinceTick.start();
        ticker.start();
        send(udp, api);
        intact = waitForRows(qsos + 2 + kBurst) && intact;
        finishTurn();
        seconds += t.elapsed() / 1000.0;
        ticker.stop();
        state.PauseTiming();
        Worker::waitForAll();
        intact = intact && burstIntact(qsos + 1) && Form1->StringGrid1->RowCount() == qsos + 2 + kBurst;
        saves += Tguardando::written() - savesBefore;
        state.ResumeTiming();
    }
    state.counters["records_per_s"] = kBurst * state.iterations() / seconds;
    state.counters["grid_saves"] = saves / state.iterations();
    state.counters["intact"] = intact ? 1 : 0;
    state.counters["longest_stall_ms"] = double(longestStall);
    if (!intact)
        state.SkipWithError(qPrintable(QString("records lost, doubled or out of order: %1 rows of %2")
                                           .arg(Form1->StringGrid1->RowCount())
                                           .arg(qsos + 2 + kBurst)));
    Worker::waitForAll();
    Form1->hide();
    destroyWindows();
    rutagrd.clear();
    Dialogs::setResponder({});
}

void BM_UdpBurst(benchmark::State &state)
{
    runBurst(state, [](quint16 udp, quint16) {
        QUdpSocket s;
        for (int i = 0; i < kBurst; ++i) {
            const QByteArray call = callOf(i).toLatin1();
            s.writeDatagram("<adif_ver:5>3.1.0 <EOH> <call:" + QByteArray::number(call.size()) + ">" + call
                                + " <band:3>20m <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20240305 "
                                  "<time_on:6>101530 <freq:9>14.075580 <EOR>",
                            QHostAddress::LocalHost, udp);
        }
    });
}

void BM_ApiBurst(benchmark::State &state)
{
    runBurst(state, [](quint16, quint16 api) {
        QByteArray all;
        for (int i = 0; i < kBurst; ++i)
            all += ("<COMMAND:3>Log "
                    + adifField("parameters", adifField("BAND", "20M") + adifField("CALL", callOf(i))
                                                  + adifField("QSO_DATE", "20240305") + adifField("TIME_ON", "1015")
                                                  + adifField("RST_SENT", "59") + adifField("RST_RCVD", "59") + "<EOR>"))
                       .toLatin1();
        // The client writes from its own thread, in pieces of random sizes.
        QThread *writer = QThread::create([all, api] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, api);
            if (!s.waitForConnected(5000))
                return;
            auto *random = QRandomGenerator::global();
            for (qsizetype pos = 0; pos < all.size();) {
                const qsizetype n = qMin<qsizetype>(1 + random->bounded(400), all.size() - pos);
                s.write(all.mid(pos, n));
                s.waitForBytesWritten(100);
                pos += n;
            }
            // The program reads while it logs: what it has not taken yet waits here.
            while (s.bytesToWrite() > 0 && s.waitForBytesWritten(60000)) {
            }
            s.disconnectFromHost();
            if (s.state() != QAbstractSocket::UnconnectedState)
                s.waitForDisconnected(60000);
        });
        writer->start();
        QObject::connect(writer, &QThread::finished, writer, &QObject::deleteLater);
    });
}

} // namespace

BENCHMARK(BM_UdpBurst)
    ->ArgNames({"qsos", "shown"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_ApiBurst)
    ->ArgNames({"qsos", "shown"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
