// Import of 100 000 ADIF records and of 100 000 Cabrillo QSO lines into a log
// of 10 000 QSOs, and export of a 100 000-QSO log in the three formats: the
// time taken, the longest stretch the user-interface thread stays busy, and the
// peak memory of the process.
#include "app/main_window.h"
#include "app/startup.h"
#include "core/logbook/log_book_window.h"
#include "exchange/export/adif_export.h"
#include "exchange/export/export_window.h"
#include "exchange/import/adif_import.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/import/cabrillo_import.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "exchange/import/cabrillo_preview_window.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kRegistros = 100000;
constexpr int kEnLog = 10000;
const char *const kBandas[] = {"160M", "80M", "40M", "20M", "15M", "10M", "11M", "2M"};
const char *const kKhz[] = {"1830", "3580", "7074", "14074", "21074", "28074", "27165", "144300"};
const char *const kModos[] = {"SSB", "CW", "FT8", "RTTY"};

QString indicativo(int i)
{
    return i % 8 == 6 ? QString("%1AT%2").arg(i % 300 + 1).arg(i) : QString("EA%1X%2").arg(i % 10).arg(i);
}

QString fecha(int i)
{
    return QStringLiteral("2024/%1/%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
}

// The log's QSOs; the files repeat the first of them, so duplicates are found.
void llenaLog()
{
    GridModel *m = Form1->StringGrid1->Model();
    m->BeginUpdate();
    m->SetRowCount(kEnLog + 2);
    QStringList c(30);
    for (int i = 1; i <= kEnLog; ++i) {
        c[0] = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        c[1] = indicativo(i);
        c[2] = "10:07";
        c[3] = fecha(i);
        c[4] = kBandas[i % 8];
        c[5] = kModos[i % 4];
        c[6] = c[7] = "59";
        c[13] = "1709633220";
        m->SetRowCells(i, c);
    }
    m->SetCells(0, kEnLog + 1, ">>");
    m->EndUpdate();
}

QByteArray ficheroAdif()
{
    QByteArray out("Generado para medir\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST <EOH>\r\n");
    const auto campo = [&out](const char *nombre, const QString &v) {
        const QByteArray b = v.toUtf8();
        out += '<';
        out += nombre;
        out += ':' + QByteArray::number(b.size()) + '>' + b + ' ';
    };
    for (int i = 1; i <= kRegistros; ++i) {
        campo("CALL", indicativo(i));
        campo("QSO_DATE", fecha(i).remove('/'));
        campo("TIME_ON", QStringLiteral("%1%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')) + "00");
        campo("BAND", kBandas[i % 8]);
        campo("MODE", i % 4 == 2 ? "MFSK" : kModos[i % 4]);
        if (i % 4 == 2)
            campo("SUBMODE", "FT4");
        campo("FREQ", QString::number(QString(kKhz[i % 8]).toDouble() / 1000.0, 'f', 3));
        campo("RST_SENT", "59");
        campo("RST_RCVD", "57");
        campo("NAME", QString::fromUtf8("José Pérez"));
        campo("QTH", "Madrid");
        campo("GRIDSQUARE", "IN80DK");
        campo("OPERATOR", "EA1ABC");
        campo("QSL_SENT", "N");
        campo("QSL_RCVD", "N");
        campo("COMMENT", "Gracias por el QSO");
        out += "<EOR>\r\n";
    }
    return out;
}

QByteArray ficheroCabrillo()
{
    QByteArray out("START-OF-LOG: 3.0\r\nCALLSIGN: EA1ABC\r\nCONTEST: PRUEBA\r\n");
    for (int i = 1; i <= kRegistros; ++i) {
        const QString f = fecha(i).replace('/', '-');
        out += QStringLiteral("QSO: %1 %2 %3 %4%5 EA1ABC        59 %6     %7 59 %8\r\n")
                   .arg(kKhz[i % 8], 5)
                   .arg(i % 2 ? "PH" : "CW")
                   .arg(f)
                   .arg(i % 24, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 1000, 3, 10, QLatin1Char('0'))
                   .arg(indicativo(i), -13)
                   .arg(i % 997, 3, 10, QLatin1Char('0'))
                   .toLatin1();
    }
    return out + "END-OF-LOG:\r\n";
}

// The program with an open log book in a fresh folder.
class Programa
{
public:
    Programa()
    {
        qputenv("KJZ_HOME", m_home.path().toUtf8());
        Dialogs::setResponder([this](const Dialogs::Request &r) -> Dialogs::Reply {
            if (r.kind == Dialogs::Kind::Modal) {
                r.window->show();
                return {0, {}};
            }
            if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile)
                return {Dialogs::Ok, ruta};
            return {Dialogs::Yes, {}};
        });
        installShippedFiles();
        createWindows();
        QDir().mkpath(programPath("logs"));
        rutagrd = programPath("logs/bench.grd");
        Form4->Memo1->SetLines(QStringList(101, "--"));
        Form4->Label6->setText(programPath("logs/bench.zqe"));
        Form4->Edit3->setText("EA1ABC");
    }
    ~Programa()
    {
        Worker::waitForAll();
        destroyWindows();
        rutagrd.clear();
        Dialogs::setResponder({});
    }
    QString fichero(const QString &nombre, const QByteArray &bytes) const
    {
        QFile f(m_home.filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    QString ruta;

private:
    QTemporaryDir m_home;
};

// Lets events run until the condition holds, keeping the longest gap between
// two ticks of a 1 ms timer: how long the user-interface thread stayed busy.
class Vigia
{
public:
    Vigia()
    {
        m_tic.setInterval(1);
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            m_mayor = qMax(m_mayor, m_reloj.restart());
        });
        m_reloj.start();
        m_tic.start();
    }
    void hasta(const std::function<bool()> &condicion)
    {
        while (!condicion()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
    }
    qint64 mayor() const { return m_mayor; }

private:
    QTimer m_tic;
    QElapsedTimer m_reloj;
    qint64 m_mayor = 0;
};

double picoMemoriaMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void importa(benchmark::State &state, bool adif)
{
    const QByteArray bytes = adif ? ficheroAdif() : ficheroCabrillo();
    for (auto _ : state) {
        state.PauseTiming();
        Programa p;
        p.ruta = p.fichero(adif ? "otro.adi" : "otro.log", bytes);
        llenaLog();
        ImportPreviewWindow *vista = adif ? static_cast<ImportPreviewWindow *>(Form6) : Form10;
        Vigia vigia;
        state.ResumeTiming();

        QElapsedTimer reloj;
        reloj.start();
        (adif ? Form1->ImportarADIF1 : Form1->ImportarCabrillo1)->trigger();
        vigia.hasta([vista] { return vista->isVisible() && Worker::running() == 0; });
        const qint64 lectura = reloj.elapsed();
        vista->SpeedButton2Click();
        vigia.hasta([] { return !Form1->importando(); });
        const qint64 total = reloj.elapsed();

        state.PauseTiming();
        state.counters["parse_ms"] = double(lectura);
        state.counters["parse_and_commit_ms"] = double(total);
        state.counters["records_per_s"] = kRegistros * 1000.0 / double(total);
        state.counters["ui_busy_max_ms"] = double(vigia.mayor());
        state.counters["log_rows"] = Form1->StringGrid1->RowCount() - 2;
        state.counters["peak_MB"] = picoMemoriaMB();
        state.ResumeTiming();
    }
}

// The parse alone, as the worker runs it: decoding and reading the records.
void lee(benchmark::State &state, bool adif)
{
    const QByteArray bytes = adif ? ficheroAdif() : ficheroCabrillo();
    const QStringList modos{"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT4", "FT8", "DVOICE", "OTRO"};
    for (auto _ : state) {
        GridModel filas(adif ? 22 : 9, kRegistros);
        int n = 0;
        QElapsedTimer reloj;
        reloj.start();
        const TextoImportado t = decodificaImportacion(bytes);
        state.counters["decode_ms"] = double(reloj.restart());
        const FilaLeida fila = [&](const QStringList &c) { filas.SetRowCells(n++, c); };
        const ResultadoLectura r = adif ? leeAdif(t, modos, fila) : leeCabrillo(t, fila);
        state.counters["read_ms"] = double(reloj.restart());
        benchmark::DoNotOptimize(r.total);
        state.counters["records"] = n;
    }
}

// One record of 40 000 distinct tags (about 470 KB), as a hostile file has it: read for the preview.
void BM_ParseAdifOneRecordOf40kTags(benchmark::State &state)
{
    QByteArray bytes("<CALL:4>EA1A <QSO_DATE:8>20240306 <TIME_ON:4>0930 <BAND:3>20M <MODE:3>SSB ");
    for (int n = 0; n < 40000; ++n)
        bytes += "<X" + QByteArray::number(n) + ":1>a ";
    bytes += "<EOR>\r\n";
    const QStringList modos{"SSB", "CW"};
    for (auto _ : state) {
        int filas = 0;
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoLectura r = leeAdif(decodificaImportacion(bytes), modos, [&](const QStringList &) { ++filas; });
        state.counters["read_ms"] = double(reloj.elapsed());
        state.counters["file_KB"] = double(bytes.size()) / 1024.0;
        benchmark::DoNotOptimize(r.total);
        state.counters["records"] = filas;
    }
}

void BM_ImportAdif100kInto10kLog(benchmark::State &state) { importa(state, true); }
void BM_ImportCabrillo100kInto10kLog(benchmark::State &state) { importa(state, false); }
void BM_ParseAdif100k(benchmark::State &state) { lee(state, true); }
void BM_ParseCabrillo100k(benchmark::State &state) { lee(state, false); }

void BM_Export100kLog(benchmark::State &state)
{
    Programa p;
    p.ruta = p.fichero("exportado", QByteArray());
    GridModel *m = Form1->StringGrid1->Model();
    m->BeginUpdate();
    m->SetRowCount(kRegistros + 2);
    QStringList c(30);
    for (int i = 1; i <= kRegistros; ++i) {
        c[0] = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        c[1] = indicativo(i);
        c[2] = "10:07";
        c[3] = fecha(i);
        c[4] = kBandas[i % 8];
        c[5] = kModos[i % 4];
        c[6] = "59 " + QString::number(i % 1000);
        c[7] = "57 " + QString::number(i % 997);
        c[8] = "EA";
        c[9] = "EU";
        c[10] = "14";
        c[11] = "37";
        c[12] = "EA1ABC";
        c[13] = "1709633220";
        c[14] = c[15] = c[17] = c[18] = "N";
        c[16] = "Bureau";
        c[19] = QString::fromUtf8("José Pérez");
        c[20] = "Calle Mayor 1";
        c[23] = "Spain";
        c[24] = "IN80DK";
        c[27] = "Gracias por el QSO";
        c[29] = QString::number(QString(kKhz[i % 8]).toDouble() / 1000.0, 'f', 3);
        m->SetRowCells(i, c);
    }
    m->SetCells(0, kRegistros + 1, ">>");
    m->EndUpdate();
    Form9->show();
    struct Formato
    {
        const char *nombre;
        QPushButton *boton;
        std::function<void()> genera;
    };
    const Formato formatos[] = {{"adif", Form9->SpeedButton3, [] { Form9->SpeedButton3Click(); }},
                                {"cabrillo", Form9->SpeedButton1, [] { Form9->SpeedButton1Click(); }},
                                {"csv", Form9->SpeedButton5, [] { Form9->SpeedButton5Click(); }}};
    for (auto _ : state) {
        for (const Formato &f : formatos) {
            Form9->show();
            QElapsedTimer reloj;
            reloj.start();
            f.genera();
            QCoreApplication::processEvents();
            state.counters[std::string(f.nombre) + "_generate_ms"] = double(reloj.restart());
            Form9->SpeedButton2Click();
            state.counters[std::string(f.nombre) + "_save_ms"] = double(reloj.elapsed());
            state.counters[std::string(f.nombre) + "_MB"] = double(QFile(p.ruta).size()) / 1e6;
        }
        // The text alone, without putting it into the box.
        QElapsedTimer reloj;
        reloj.start();
        const QString texto = generaAdif(*m, {1, kRegistros}, {" 1.0.0.1", "EA1ABC", "hoy", "EA1ABC"});
        state.counters["adif_text_only_ms"] = double(reloj.elapsed());
        benchmark::DoNotOptimize(texto.size());
        state.counters["peak_MB"] = picoMemoriaMB();
    }
}

} // namespace

BENCHMARK(BM_ParseAdif100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseAdifOneRecordOf40kTags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseCabrillo100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAdif100kInto10kLog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCabrillo100kInto10kLog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Export100kLog)->Unit(benchmark::kMillisecond)->Iterations(1);
