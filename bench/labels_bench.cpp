// QSL labels and the log listing on a 100 000-QSO log book.
#include "app/main_window.h"
#include "app/startup.h"
#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet_window.h"
#include "printing/listing/print_log_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kQsos = 100000;
QString g_home;

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void makeLog(TStringGrid *grid)
{
    const QStringList bands{"160M", "80M", "40M", "20M", "15M", "10M", "11M", "2M"};
    const QStringList modes{"SSB", "CW", "FT8", "RTTY"};
    GridModel *m = grid->Model();
    m->BeginUpdate();
    grid->SetRowCount(kQsos + 2);
    for (int r = 1; r <= kQsos; ++r) {
        // About 30 000 distinct calls, some worked several times.
        const QString call = QString("EA%1X%2").arg(r % 10).arg(QString::number(r * 7919 % 3000, 36).toUpper());
        QStringList row(30);
        row[0] = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
        row[1] = call;
        row[2] = QStringLiteral("%1:%2").arg(r % 24, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0'));
        row[3] = QStringLiteral("2024/%1/%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
        row[4] = bands[r % bands.size()];
        row[5] = modes[r % modes.size()];
        row[6] = "59";
        row[12] = "EA1OP";
        row[15] = r % 5 ? "N" : "Y";
        row[26] = r % 4 ? "" : "EA1QSL";
        m->SetRowCells(r, row);
    }
    grid->SetCells(0, kQsos + 1, ">>");
    m->EndUpdate();
}

Dialogs::Reply answer(const Dialogs::Request &r)
{
    if (r.kind == Dialogs::Kind::Printer) {
        r.printer->setOutputFormat(QPrinter::PdfFormat);
        r.printer->setOutputFileName(g_home + "/bench.pdf");
    }
    return {Dialogs::Ok, {}};
}

// "&Etiquetar todo el Libro Actual" and the window shown with its call list.
void BM_QueueWholeLog(benchmark::State &state)
{
    for (auto _ : state) {
        Form1->GeneraretiquetasdeQSL1Click();
        state.PauseTiming();
        Form28->hide();
        state.ResumeTiming();
    }
    state.counters["rows"] = Form28->StringGrid1->RowCount();
}

// "Preprocesar Cola" over the whole log book.
void BM_PreprocesarCola(benchmark::State &state)
{
    Form1->GeneraretiquetasdeQSL1Click();
    Form28->ComboBox1->setCurrentIndex(1);
    for (auto _ : state)
        Form28->SpeedButton4Click();
    state.counters["labels"] = Form28->StringGrid2->RowCount() - 1;
}

// 1 000 labels of model 1 (3 QSOs each) generated and printed to PDF.
void BM_ThousandLabelsToPdf(benchmark::State &state)
{
    TStringGrid *queue = Form28->StringGrid1;
    queue->SetRowCount(3001);
    queue->Model()->ClearCells();
    for (int i = 0; i < 3000; ++i)
        queue->Model()->SetRowCells(i, QStringList{"SI", QString("EA%1ZZ").arg(i / 3), "EA1QSL", "2024/05/06",
                                                   "12:34", "20M", "CW", "599", "TNX", ""});
    Form28->ComboBox1->setCurrentIndex(1);
    Form28->SpeedButton4Click();
    for (auto _ : state) {
        Form29->Button1Click();
        Form29->SpeedButton2Click();
    }
    state.counters["pages"] = Form29->PrintPreview1doc.pageCount();
}

// "Imprimir &Log": the listing built, laid out with its progress bar, then printed to PDF.
void BM_ListingToPdf(benchmark::State &state)
{
    for (auto _ : state) {
        Form1->ImprimirLog1Click();
        Form18->Button1Click();
    }
    state.counters["pages"] = Form18->document.pageCount();
    state.counters["blocks"] = Form18->RichEdit1->blockCount();
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_QueueWholeLog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreprocesarCola)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ThousandLabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    g_home = home.path();
    qputenv("KJZ_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    Dialogs::setResponder(answer);
    installShippedFiles();
    createWindows();
    Form4->Edit3->setText("EA1ABC");
    Form4->Edit1->setText("BENCH");
    makeLog(Form1->StringGrid1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak memory: %.1f MB\n", peakMegabytes());
    destroyWindows();
    Dialogs::setResponder({});
    return 0;
}
