// The QSL card drawn over a 3000 x 2000 scanned card, and the card's mail built.
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_mail_message.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The card's drawing with every field ticked, painted as the screen shows it.
void BM_DrawCardOverScan(benchmark::State &state)
{
    for (auto _ : state) {
        Form45->FormShow();
        benchmark::DoNotOptimize(Form45->cardImage());
    }
}

// From painting the card to the finished MIME text.
void BM_BuildMail(benchmark::State &state)
{
    TStringGrid *g = Form1->StringGrid1;
    for (auto _ : state) {
        QslMail mail;
        mail.fromAddress = "yo@ejemplo.es";
        mail.fromName = g->Cells(12, 1);
        mail.to = g->Cells(25, 1);
        mail.subject = QString::fromUtf8("Confirmación de QSO con ") + g->Cells(1, 1);
        mail.html = qslMailHtml({g->Cells(12, 1), g->Cells(1, 1), g->Cells(3, 1), g->Cells(2, 1), g->Cells(4, 1),
                                 g->Cells(5, 1)});
        mail.jpeg = BitmapAJPEG(Form45->cardImage(), 300, 140, 90);
        mail.date = QDateTime::currentDateTimeUtc();
        benchmark::DoNotOptimize(qslMimeMessage(mail));
    }
}

} // namespace

BENCHMARK(BM_DrawCardOverScan)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BuildMail)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KJZ_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Reply{Dialogs::Ok, {}}; });
    installShippedFiles();
    createWindows();

    QImage scan(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            scan.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString picture = home.path() + "/scan.jpg";
    scan.save(picture, "JPG", 90);

    TStringGrid *g = Form1->StringGrid1;
    g->SetRowCount(3);
    QStringList row(30);
    row[0] = "00001", row[1] = "EA1ABC", row[2] = "09:59", row[3] = "2024/01/02", row[4] = "20M", row[5] = "SSB";
    row[6] = "59", row[12] = "PEPE", row[13] = "1700000001", row[19] = "Juan", row[23] = QString::fromUtf8("España");
    row[25] = "juan@ejemplo.es";
    g->Model()->SetRowCells(1, row);
    g->SetCells(0, 2, ">>");
    g->SetRow(1);
    Form44->OpenPictureDialog1FileName = picture;
    for (int n = 1; n <= 17; ++n)
        Form44->checkBox(n)->setChecked(true);
    Form45->show();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Form45->hide();
    destroyWindows();
    return 0;
}
