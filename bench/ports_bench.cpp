// Bursts into the program ports: 1 000 UDP records back to back, and 1 000 LOG
// messages over one API connection in writes of random sizes, into a log of
// 10 000 and of 100 000 QSOs, with the window hidden and, under scripts/with-x,
// shown on a screen. The records are either copies of one record that differ
// only in the call, or records as logging programs send them: calls of many
// countries, grids, times, bands, frequencies and modes of their own.
//
// Reports records per second to the screen (the last record painted in the
// grid, or logged when hidden), the user-interface thread's CPU time per
// record, the grid files and config.ini files written per burst, the longest
// time the user-interface thread ran no timer and, shown, the longest time a
// key pressed on the X server (xdotool) waited before the program took it.
// The burst counts as failed when any record is lost, doubled or out of order.
#include "shown_window.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/grid/grid_background_save.h"
#include "exchange/fields/command_fields.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/free_port.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

#include <atomic>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBurst = 1000;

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

// One QSO as a logging program reports it.
struct Qso
{
    QString call, band, freq, mode, submode, grid, date, time, sent, rcvd, comment;
};

struct BandFreq
{
    const char *band;
    double mhz;
};

// Copies of one record that differ only in the call, or records as they come
// from programs: every field varies, as in a night on several bands and modes.
Qso qsoOf(int i, bool varied)
{
    if (!varied)
        return {"EA" + QString::number(i % 9 + 1) + "B" + QString::number(i), "20m", "14.075580", "FT8", "",
                "", "20240305", "101530", "-10", "-12", ""};
    static const char *const prefixes[] = {"K",  "W",  "N",  "VE", "DL", "F",   "G",  "I",  "EA", "JA",
                                           "VK", "ZL", "PY", "LU", "UA", "SP",  "OK", "HA", "YO", "LZ",
                                           "SV", "ON", "PA", "OZ", "SM", "LA",  "OH", "ES", "YL", "LY",
                                           "9A", "S5", "CT", "EI", "GM", "HB9", "OE", "VU", "BY", "ZS"};
    static const BandFreq bands[] = {{"160m", 1.840}, {"80m", 3.573}, {"40m", 7.074}, {"30m", 10.136},
                                     {"20m", 14.074}, {"17m", 18.100}, {"15m", 21.074}, {"12m", 24.915},
                                     {"10m", 28.074}, {"6m", 50.313}};
    struct ModeText
    {
        const char *mode, *submode, *report;
    };
    static const ModeText modes[] = {{"FT8", "", "-07"}, {"MFSK", "FT4", "+02"}, {"CW", "", "599"},
                                     {"SSB", "", "59"},  {"RTTY", "", "599"},    {"PSK", "PSK31", "599"}};
    constexpr int nPrefixes = int(std::size(prefixes)), nBands = int(std::size(bands)), nModes = int(std::size(modes));
    Qso q;
    const QString suffix = QString(QChar('A' + i % 26)) + QChar('A' + (i / 26) % 26) + QChar('A' + (i / 676) % 26);
    q.call = QString::fromLatin1(prefixes[(i * 7) % nPrefixes]) + QString::number(i % 10) + suffix;
    // A run stays a while on one band, then moves on; the mode changes more often.
    const BandFreq &b = bands[(i / 37) % nBands];
    q.band = QString::fromLatin1(b.band);
    q.freq = QString::number(b.mhz + (i % 30) * 0.000137, 'f', 6);
    const ModeText &m = modes[(i / 5) % nModes];
    q.mode = QString::fromLatin1(m.mode);
    q.submode = QString::fromLatin1(m.submode);
    q.sent = QString::fromLatin1(m.report);
    q.rcvd = QString::fromLatin1(m.report);
    q.grid = QString(QChar('A' + (i * 5) % 18)) + QChar('A' + (i * 11) % 18) + QString::number(i % 10)
             + QString::number((i / 10) % 10);
    const int seconds = 10 * 3600 + 15 * 60 + i * 15;
    q.date = "2024030" + QString::number(5 + seconds / 86400);
    const int s = seconds % 86400;
    q.time = QStringLiteral("%1%2%3")
                 .arg(s / 3600, 2, 10, QChar('0'))
                 .arg(s / 60 % 60, 2, 10, QChar('0'))
                 .arg(s % 60, 2, 10, QChar('0'));
    q.comment = i % 4 == 0 ? "TNX QSO 73" : "";
    return q;
}

QByteArray udpField(const char *name, const QString &value)
{
    if (value.isEmpty())
        return {};
    const QByteArray v = value.toLatin1();
    return "<" + QByteArray(name) + ":" + QByteArray::number(v.size()) + ">" + v + " ";
}

// As WSJT-X writes its logged-ADIF datagram.
QByteArray datagramOf(const Qso &q)
{
    return "<adif_ver:5>3.1.0 <programid:6>WSJT-X <EOH> " + udpField("call", q.call) + udpField("gridsquare", q.grid)
           + udpField("mode", q.mode) + udpField("submode", q.submode) + udpField("rst_sent", q.sent)
           + udpField("rst_rcvd", q.rcvd) + udpField("qso_date", q.date) + udpField("time_on", q.time)
           + udpField("qso_date_off", q.date) + udpField("time_off", q.time) + udpField("band", q.band)
           + udpField("freq", q.freq) + udpField("station_callsign", "EA1ABC")
           + udpField("my_gridsquare", "IN73AB") + udpField("tx_pwr", "100") + udpField("comment", q.comment)
           + "<EOR>";
}

QByteArray logMessageOf(const Qso &q, bool varied)
{
    QString inner = adifField("BAND", q.band.toUpper()) + adifField("CALL", q.call);
    if (varied)
        inner += adifField("FREQ", q.freq) + adifField("MODE", q.submode.isEmpty() ? q.mode : q.submode);
    inner += adifField("QSO_DATE", q.date) + adifField("TIME_ON", q.time.left(4));
    if (varied)
        inner += adifField("RST_SENT", q.sent) + adifField("RST_RCVD", q.rcvd) + adifField("GRIDSQUARE", q.grid)
                 + adifField("COMMENT", q.comment);
    else
        inner += adifField("RST_SENT", "59") + adifField("RST_RCVD", "59");
    return ("<COMMAND:3>Log " + adifField("parameters", inner + "<EOR>")).toLatin1();
}

// Runs the event loop, as the program does between the user's acts, until done() holds or ms have passed.
bool runUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() >= ms)
            loop.quit();
    });
    poll.start(2);
    if (!done())
        loop.exec();
    return done();
}

bool burstIntact(int firstRow, bool varied)
{
    for (int i = 0; i < kBurst; ++i)
        if (Form1->StringGrid1->Cells(1, firstRow + i) != qsoOf(i, varied).call.toUpper())
            return false;
    return Form1->StringGrid1->Cells(0, firstRow + kBurst) == ">>";
}

// Files renamed onto config.ini in the program folder, as the atomic writes do.
class SettingsWrites
{
public:
    SettingsWrites() : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, qgetenv("KJZ_HOME").constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SettingsWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Writes since the last call; -1 when they cannot be watched.
    int take()
    {
        if (m_fd < 0)
            return -1;
        int n = 0;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len && QByteArray(e->name) == "config.ini")
                    ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

private:
    int m_fd;
};

// Presses Shift on the X server now and then, as a user typing during a burst,
// and keeps the longest time a press waited until the program took it. The
// X server stamps a key with its monotonic clock in milliseconds.
class KeyPresser : public QObject
{
public:
    KeyPresser() { qApp->installEventFilter(this); }
    ~KeyPresser() override { stop(); }

    void start()
    {
        m_longest = -1;
        m_pressed = 0;
        m_taken = 0;
        m_seen.clear();
        m_run = true;
        m_thread = std::thread([this] {
            while (m_run) {
                // Without Qt: this thread has no event loop for a QProcess.
                char xdotool[] = "xdotool", key[] = "key", shift[] = "shift";
                char *argv[] = {xdotool, key, shift, nullptr};
                pid_t pid = 0;
                if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv, environ) != 0)
                    break;
                waitpid(pid, nullptr, 0);
                ++m_pressed;
                QThread::msleep(40);
            }
        });
    }
    void stop()
    {
        m_run = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits until every key pressed has been taken (or 2 s have passed).
    void settle()
    {
        runUntil([this] { return m_taken >= m_pressed; }, 2000);
    }
    qint64 longestMs() const { return m_longest; }
    int pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() != Qt::Key_Shift || m_seen.contains(k->timestamp()))
            return false;
        m_seen.append(k->timestamp());
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const quint32 ms = quint32(qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
        m_longest = qMax(m_longest, qint64(qint32(ms - quint32(k->timestamp()))));
        ++m_taken;
        return false;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::atomic<int> m_pressed{0};
    int m_taken = 0;
    QList<quint64> m_seen;
    qint64 m_longest = -1;
};

// Paints of the log grid: the burst is on the screen once one follows its last record.
class GridPaints : public QObject
{
public:
    explicit GridPaints(QWidget *viewport) { viewport->installEventFilter(this); }
    qint64 last = -1; // ms on the burst's clock
    int count = 0;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && clock) {
            last = clock->elapsed();
            ++count;
        }
        return false;
    }
};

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
    const bool shown = state.range(1) != 0, varied = state.range(2) != 0;
    double seconds = 0, saves = 0, uiMs = 0, settings = 0, gridPaints = 0;
    qint64 keyWait = -1;
    bool intact = true;
    if (shown && !showOnScreen(state, Form1)) {
        destroyWindows();
        Dialogs::setResponder({});
        return;
    }
    // Keys go where the window manager puts the focus: on the log book.
    const bool focused = shown && runUntil(
                                      [] {
                                          Form1->activateWindow();
                                          return QApplication::activeWindow() == Form1;
                                      },
                                      3000);
    KeyPresser keys;
    if (focused) {
        // Once idle, so that a burst's figure can be read beside the idle one.
        keys.start();
        runUntil([&keys] { return keys.pressed() >= 3; }, 5000);
        keys.stop();
        keys.settle();
        state.counters["key_wait_idle_ms"] = double(keys.longestMs());
    }
    SettingsWrites settingsWrites;
    StallMeter stall;
    qint64 longestStall = 0;
    GridPaints paints(Form1->StringGrid1->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        fillLog(qsos);
        // As opening a log book does: the statistics are counted over the log once.
        Form1->Button1Click();
        Worker::waitForAll();
        runUntil([] { return false; }, 200);
        const int savesBefore = Tguardando::written();
        settingsWrites.take();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        paints.clock = &t;
        paints.last = -1;
        paints.count = 0;
        const double cpuBefore = threadCpuMs();
        stall.start();
        if (focused)
            keys.start();
        send(udp, api, varied);
        const int rows = qsos + 2 + kBurst;
        intact = runUntil([rows] { return Form1->StringGrid1->RowCount() >= rows; }, 60000) && intact;
        const qint64 logged = t.elapsed();
        if (shown)
            runUntil([&] { return paints.last > logged; }, 2000);
        seconds += (shown && paints.last > logged ? paints.last : logged) / 1000.0;
        gridPaints += paints.count;
        keys.stop();
        longestStall = qMax(longestStall, stall.stop());
        keys.settle();
        uiMs += threadCpuMs() - cpuBefore;
        if (focused)
            keyWait = qMax(keyWait, keys.longestMs());
        state.PauseTiming();
        Worker::waitForAll();
        intact = intact && burstIntact(qsos + 1, varied) && Form1->StringGrid1->RowCount() == rows;
        saves += Tguardando::written() - savesBefore;
        settings += settingsWrites.take();
        state.ResumeTiming();
    }
    paints.clock = nullptr;
    const double n = double(state.iterations());
    state.counters["records_per_s"] = kBurst * n / seconds;
    state.counters["ui_ms_per_record"] = uiMs / (kBurst * n);
    state.counters["grid_saves"] = saves / n;
    state.counters["config_writes"] = settings / n;
    state.counters["intact"] = intact ? 1 : 0;
    state.counters["longest_stall_ms"] = double(longestStall);
    if (shown) {
        state.counters["key_wait_ms"] = double(keyWait);
        state.counters["grid_paints"] = gridPaints / n;
    }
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
    runBurst(state, [](quint16 udp, quint16, bool varied) {
        QUdpSocket s;
        for (int i = 0; i < kBurst; ++i)
            s.writeDatagram(datagramOf(qsoOf(i, varied)), QHostAddress::LocalHost, udp);
    });
}

void BM_ApiBurst(benchmark::State &state)
{
    runBurst(state, [](quint16, quint16 api, bool varied) {
        QByteArray all;
        for (int i = 0; i < kBurst; ++i)
            all += logMessageOf(qsoOf(i, varied), varied);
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
    ->ArgNames({"qsos", "shown", "varied"})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_ApiBurst)
    ->ArgNames({"qsos", "shown", "varied"})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
