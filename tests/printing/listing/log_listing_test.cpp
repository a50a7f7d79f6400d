#include "app/main_window.h"
#include "app/styles.h"
#include "core/logbook/log_book_window.h"
#include "platform/page_view.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/listing/log_listing.h"
#include "printing/listing/padding.h"
#include "printing/listing/print_log_window.h"
#include "support/app_fixture.h"
#include "support/pdf_text.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace {

TEST(RellenaEspacios, PadsToWidthPlusOneOrLeavesALongTextWhole)
{
    struct Case {
        QString text;
        int width;
        QString padded;
    };
    const Case cases[] = {
        {"EA1ABC", 8, "EA1ABC   "},
        {"", 5, "      "},
        {"12345", 5, "12345 "},
        {"123456", 5, "123456"},
        {"EA1ABCDEFGHIJKLMNOPQR", 20, "EA1ABCDEFGHIJKLMNOPQR"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RellenaEspacios(c.text, c.width), c.padded) << c.text.toStdString();
}

TEST(LogListing, HeadingHasSixLinesWithPaddedTitles)
{
    const QStringList h = listingHeading("EA1ABC", "PRUEBA", QDateTime(QDate(2026, 12, 13), QTime(7, 8, 9)));
    ASSERT_EQ(h.size(), 6);
    EXPECT_EQ(h[0], "Libro de Guardia de EA1ABC");
    EXPECT_EQ(h[1], "Referencia: PRUEBA");
    // A Spanish system's short date and long time, whatever the language of this one.
    EXPECT_EQ(h[2], "Exportado : 13/12/2026 7:08:09 por KJZ Desktop");
    EXPECT_EQ(h[3], QString(88, '-'));
    EXPECT_EQ(h[5], QString(88, '-'));
    EXPECT_EQ(h[4], "INDICAT.             FECHA        UTC      MODO       BANDA      RST   OPERADOR        ");
}

class LogListingTest : public AppFixture
{
protected:
    // Log rows 1..n with the marker row after them.
    void load(const QList<QStringList> &qsos)
    {
        TStringGrid *grid = Form1->StringGrid1;
        Form1->BorraLog();
        grid->SetRowCount(int(qsos.size()) + 2);
        for (int i = 0; i < qsos.size(); ++i)
            grid->Model()->SetRowCells(i + 1, qsos[i]);
        grid->SetCells(0, grid->RowCount() - 1, ">>");
        Form4->Edit3->setText("EA1ABC");
        Form4->Edit1->setText("PRUEBA");
    }
    static QStringList qso(const QString &call, const QString &op = "ANA")
    {
        return {"00001", call, "10:15", "2024/01/01", "20M", "SSB", "59", "59", "EA", "EU", "14", "37", op};
    }
    QStringList listingBlocks() const
    {
        QStringList out;
        for (QTextBlock b = Form18->RichEdit1->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    // "Imprimir &Log" as the user picks it; true when the print window was shown modally.
    bool printLog()
    {
        bool shown = false;
        dialogs->onModal([&shown](QWidget *w) {
            shown = w == Form18;
            return 0;
        });
        Form1->ImprimirLog1->trigger();
        return shown;
    }
};

TEST_F(LogListingTest, EmptyLogPrintsTheSixHeadingLinesOnOnePage)
{
    load({});
    ASSERT_TRUE(printLog());
    const QStringList blocks = listingBlocks();
    ASSERT_EQ(blocks.size(), 6);
    EXPECT_EQ(blocks[0], "Libro de Guardia de EA1ABC");
    EXPECT_EQ(Form18->document.pageCount(), 1);
    EXPECT_EQ(Form18->PageNavigator->count(), 1);
    EXPECT_EQ(Form18->PageNavigator->tabText(0), "1");
}

TEST_F(LogListingTest, LinesPadEveryFieldAndALongCallShiftsItsLine)
{
    load({qso("EA1ZZ"), qso("EA1ABCDEFGHIJKLMNOPQR", "OPERADORMUYLARGO1")});
    ASSERT_TRUE(writeFileAtomic(homePath("lista.rtf"), "old listing that must go"));
    ASSERT_TRUE(printLog());
    const QStringList blocks = listingBlocks();
    ASSERT_EQ(blocks.size(), 8);
    EXPECT_EQ(blocks[6], "EA1ZZ                2024/01/01   10:15    SSB        20M        59    ANA             ");
    EXPECT_EQ(blocks[6].size(), 87);
    EXPECT_EQ(blocks[7], "EA1ABCDEFGHIJKLMNOPQR2024/01/01   10:15    SSB        20M        59    OPERADORMUYLARGO1");

    // The file is replaced, and another reader finds the same lines in it.
    const QByteArray file = [this] {
        QFile f(homePath("lista.rtf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(file.startsWith("{\\rtf1")) << file.left(40).constData();
    // unrtf writes runs of blanks as one.
    const QString text = runTool("unrtf", {"--text", homePath("lista.rtf")}).simplified();
    for (const QString &line : blocks)
        EXPECT_TRUE(text.contains(line.simplified())) << line.toStdString() << "\n" << text.toStdString();
}

TEST_F(LogListingTest, PrintsA4PortraitPagesWithTenMillimetreMarginsAndTenPointText)
{
    QList<QStringList> qsos;
    for (int i = 0; i < 300; ++i)
        qsos << qso(QString("EA%1XYZ").arg(i));
    load(qsos);
    ASSERT_TRUE(printLog());
    const int pages = Form18->document.pageCount();
    // 306 lines of about 4.2 mm on 277 mm of paper.
    EXPECT_GE(pages, 5);
    EXPECT_LE(pages, 6);
    EXPECT_EQ(Form18->PageNavigator->count(), pages);
    Form18->PageNavigator->setCurrentIndex(2);
    EXPECT_EQ(Form18->PrintPreview->currentPage(), 2);

    const QString pdf = homePath("listado.pdf");
    dialogs->answerPrinter(pdf);
    Form18->Button1->click();
    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +" + QString::number(pages) + "\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +595[.\\d]* x 84[12][.\\d]* pts \\(A4\\)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Logbook\n"))) << "job title";
    const PdfText text = readPdfText(pdf);
    ASSERT_EQ(int(text.pages.size()), pages);
    EXPECT_NEAR(text.pages[0].width, 595.28, 0.5);
    EXPECT_NEAR(text.pages[0].height, 841.89, 0.5);
    const double margin = 10 * kPointsPerMm;
    const PdfWord *title = text.find("Libro", 0);
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->xMin, margin, 1.0);
    EXPECT_NEAR(title->yMin, margin, 4.0);
    double firstDate = -1;
    int lines = 0;
    for (const PdfWord &w : text.words) {
        EXPECT_GE(w.xMin, margin - 1) << w.text.toStdString();
        EXPECT_LE(w.xMax, 595.28 - margin + 1) << w.text.toStdString();
        EXPECT_GE(w.yMin, margin - 1) << w.text.toStdString();
        EXPECT_LE(w.yMax, 841.89 - margin + 1) << w.text.toStdString();
        if (w.text != "2024/01/01")
            continue;
        // Fixed pitch: the dates line up, and each line holds its operator.
        if (firstDate < 0)
            firstDate = w.xMin;
        EXPECT_NEAR(w.xMin, firstDate, 0.2);
        EXPECT_NEAR(w.yMax - w.yMin, 10.0, 2.5) << "10 pt text";
        ++lines;
    }
    EXPECT_EQ(lines, 300);
    int operators = 0;
    for (const PdfWord &w : text.words)
        operators += w.text == "ANA";
    EXPECT_EQ(operators, 300) << "no line wraps";
}

TEST_F(LogListingTest, PreviewShowsWhitePaperUnderTheDarkStyle)
{
    load({qso("EA1ZZ")});
    activateStyle("Carbon");
    ASSERT_TRUE(printLog());
    Form18->resize(700, 700);
    Form18->show();
    QWidget *canvas = Form18->PrintPreview->widget();
    const QImage shot = canvas->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() * 3 / 4), QColor(Qt::white));
    Form18->hide();
    activateStyle("Windows");
}

} // namespace
