#include "app/main_window.h"
#include "platform/page_document.h"
#include "platform/paths.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/labels/label_models.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet.h"
#include "printing/labels/label_sheet_window.h"
#include "support/app_fixture.h"
#include "support/pdf_text.h"
#include "support/qstring_print.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

namespace {

constexpr double kPtPerTenth = kPointsPerMm / 10;

class LabelSheetTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Form1->Label40->setText("EA1ABC");
        Form28->Edit2->setText("EA1ABC");
    }
    void TearDown() override
    {
        Form29->hide();
        AppFixture::TearDown();
    }
    // n queue rows of distinct calls, one label each, and a run of the generator.
    void generate(int model, int labels, int firstLabel = 1)
    {
        TStringGrid *queue = Form28->StringGrid1;
        queue->SetRowCount(labels + 1);
        queue->Model()->ClearCells();
        for (int i = 0; i < labels; ++i)
            queue->Model()->SetRowCells(i, QStringList{"SI", QString("EA%1Z").arg(i + 1, 3, 10, QLatin1Char('0')), "",
                                                       "2024/05/06", "12:34", "20M", "CW", "599", "TNX", ""});
        Form28->ComboBox1->setCurrentIndex(model);
        Form28->SpinEdit1->setValue(firstLabel);
        dialogs->onModal([](QWidget *) {
            Form29->SpeedButton1->click();
            return 0;
        });
        Form28->SpeedButton4->click();
    }
    QList<QPoint> placesOnPage(int page) const
    {
        QList<QPoint> out;
        for (const auto &[p, r] : Form29->etiquetas)
            if (p == page)
                out << r.topLeft();
        return out;
    }
    void writeElement(const QString &name, const QByteArray &bytes)
    {
        ASSERT_TRUE(writeFileAtomic(homePath("etiquetas/" + name), bytes));
    }
    // Model 1's template replaced by these lines.
    void writeTemplate(const QStringList &lines)
    {
        ASSERT_TRUE(writeLines(homePath("etiquetas/etiq35x70_3q.lab"), lines));
    }
    QString printPdf(const QString &name)
    {
        const QString pdf = homePath(name);
        dialogs->answer(Dialogs::Ok);
        dialogs->answerPrinter(pdf);
        Form29->SpeedButton2->click();
        return pdf;
    }
};

TEST_F(LabelSheetTest, LabelsGoWhereTheSheetsLabelsAre)
{
    const auto grid = [](QList<int> xs, int y0, int step, int rows, int gap = 0) {
        QList<QPoint> out;
        for (int r = 0; r < rows; ++r)
            for (int x : xs)
                out << QPoint(x, y0 + r * (step + gap));
        return out;
    };
    struct Case {
        const char *name;
        int model, labels, first;
        QList<QPoint> page1;
        QList<QPoint> page2;
    };
    const Case cases[] = {
        {"model 0: 3 x 8, the 25th on page 2", 0, 25, 1, grid({0, 700, 1400}, 85, 350, 8), {{0, 85}}},
        {"model 4: 4 x 11", 4, 44, 1, grid({80, 565, 1050, 1535}, 88, 254, 11), {}},
        {"model 5: 7 rows", 5, 22, 1, grid({0, 700, 1400}, 0, 424, 7), {{0, 0}}},
        {"model 6: 7 rows", 6, 21, 1, grid({0, 700, 1400}, 0, 424, 7), {}},
        {"A5 models: 2 x 4 with gaps", 9, 9, 1, grid({39, 828}, 25, 480, 4, 35), {{39, 25}}},
        {"first label 5 on model 0", 0, 2, 5, {{700, 435}, {1400, 435}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generate(c.model, c.labels, c.first);
        EXPECT_EQ(placesOnPage(0), c.page1);
        EXPECT_EQ(placesOnPage(1), c.page2);
        const int pages = c.page2.isEmpty() ? 1 : 2;
        EXPECT_EQ(Form29->PrintPreview1doc.pageCount(), pages) << "no blank sheet at the end";
        ASSERT_EQ(Form29->TabSet1->count(), pages);
        EXPECT_EQ(Form29->TabSet1->tabText(pages - 1), QString::number(pages));
        EXPECT_EQ(Form29->TabSet1->currentIndex(), pages - 1);
        EXPECT_TRUE(Form29->SpeedButton2->isEnabled());
    }
    EXPECT_EQ(Form28->SpinEdit1->maximum(), 23);
    Form28->ComboBox1->setCurrentIndex(4);
    EXPECT_EQ(Form28->SpinEdit1->maximum(), 43);
    EXPECT_EQ(Form28->SpinEdit1->value(), 1);
}

TEST_F(LabelSheetTest, PrintedSheetsPutTheTextInItsLabel)
{
    struct Case {
        const char *name;
        int model, labels;
        double pageWidth, pageHeight;
        const char *message;
        QList<QPoint> labelsToCheck; // index of the label, its page
    };
    const Case cases[] = {
        {"A4", 1, 25, 595.0, 842.0, "Recuerda seleccionar el tamaño del papel A4 en tu impresora...", {{0, 0}, {4, 0}, {24, 1}}},
        {"A5", 10, 9, 160 * kPointsPerMm, 215.6 * kPointsPerMm,
         "Recuerda seleccionar el tamaño del papel A5 en tu impresora...", {{0, 0}, {7, 0}, {8, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generate(c.model, c.labels);
        dialogs->clear();
        const QString pdf = printPdf(QString("hojas%1.pdf").arg(c.model));
        EXPECT_EQ(dialogs->texts().value(0), QString::fromUtf8(c.message));
        EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Title: +Etiquetas EA1ABC\n")));
        const PdfText text = readPdfText(pdf);
        ASSERT_EQ(text.pages.size(), size_t(2));
        EXPECT_NEAR(text.pages[0].width, c.pageWidth, 1.0);
        EXPECT_NEAR(text.pages[0].height, c.pageHeight, 1.0);
        // The shipped templates put "Para:" and the call on the header's second line, 24 in from the label.
        for (const QPoint &check : c.labelsToCheck) {
            const QRect r = Form29->etiquetas[size_t(check.x())].second;
            // Labels run from the newest queue row to the oldest.
            const QString call = QString("EA%1Z").arg(c.labels - check.x(), 3, 10, QLatin1Char('0'));
            const PdfWord *w = text.find(call, check.y());
            ASSERT_TRUE(w) << call.toStdString() << " among " << [&text] {
                QStringList all;
                for (const PdfWord &p : text.words)
                    all << p.text;
                return all.mid(0, 40).join(' ').toStdString();
            }();
            EXPECT_GT(w->xMin, (r.left() + 24) * kPtPerTenth);
            EXPECT_LT(w->xMax, r.right() * kPtPerTenth);
            EXPECT_GT(w->yMin, r.top() * kPtPerTenth);
            EXPECT_LT(w->yMax, r.bottom() * kPtPerTenth);
            const PdfWord *para = nullptr;
            for (const PdfWord &p : text.onPage(check.y()))
                if (p.text == "Para:" && std::abs(p.yMin - w->yMin) < 1 && p.xMin > r.left() * kPtPerTenth
                    && p.xMax < w->xMin)
                    para = &p;
            ASSERT_TRUE(para);
            EXPECT_NEAR(para->xMin, (r.left() + 24) * kPtPerTenth, 1.0);
        }
    }
}

TEST(LabelPlaceholders, ReplacedInTheTextInTheirOrder)
{
    const QString element = "[mo1]|[da1]|[ut1]|[ba1]|[rs1]|[qs1]/[MO2]|[da2]|[qs2]/[MIINDI]|[SUINDI]|[mensaje]|[VIA]|[VIAQRZ]/[mo7]";
    struct Case {
        const char *name;
        LabelValues values;
        QString text;
    };
    const Case cases[] = {
        {"short values right-aligned",
         {{{"CW", "2024/01/02", "10:11", "2M", "5", "TNX"}}, "EA1ABC", "EA3X", "73!", "EA3QSL"},
         "  CW|2024/01/02|10:11|  2M|  5|TNX/||/EA1ABC |EA3X|73!| via>> |EA3QSL/"},
        {"long values not cut, second QSO filled",
         {{{"DIGITALVOICE", "d", "u", "1.5CM", "5999", "PSE"}, {"FT8", "2024/12/31", "", "", "", "TNX"}},
          "EA1ABC/P", "EA3X", "", ""},
         "DIGITALVOICE|d|u|1.5CM|5999|PSE/ FT8|2024/12/31|TNX/EA1ABC/P |EA3X|||/"},
        {"empty values stay empty, an empty route removes both", {{{"", "", "", "", "", ""}}, "", "", "", ""},
         "|||||/||/ ||||/"},
        {"values with RTF syntax and accents print as themselves",
         {{{"SSB", "", "", "", "", ""}}, "EA1ABC", "EA3\\X", "a{b}c\\par ñ", "{VIA}"},
         " SSB|||||/||/EA1ABC |EA3\\X|a{b}c\\par ñ| via>> |{VIA}/"},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        doc.setPlainText(element);
        for (const auto &[search, value] : labelReplacements(c.values))
            RearchAndReplace(&doc, search, value);
        EXPECT_EQ(doc.toPlainText(), c.text) << c.name;
    }
}

TEST_F(LabelSheetTest, ValuesPrintLiterallyAndAnUpperCaseBmpElementIsText)
{
    writeElement("prueba.rtf", "{\\rtf1{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20 [SUINDI] [mensaje] [VIAQRZ]\\par}");
    writeElement("grande.BMP", "BMP[SUINDI]");
    writeTemplate({"2", "prueba.rtf", "0", "0", "grande.BMP", "0", "200"});
    Form28->Edit1->setText(QString::fromUtf8("a\\b{c}ñ"));
    generate(1, 1);
    Form28->StringGrid1->SetCells(2, 0, "{\\b1}");
    Form29->SpeedButton1->click();
    const PdfText text = readPdfText(printPdf("literal.pdf"));
    QStringList words;
    for (const PdfWord &w : text.words)
        words << w.text;
    EXPECT_EQ(words, (QStringList{"EA001Z", QString::fromUtf8("a\\b{c}ñ"), "{\\b1}", "BMPEA001Z"}));
    // 10 pt in a fixed pitch: each character 6 pt wide.
    const PdfWord *call = text.find("EA001Z");
    ASSERT_TRUE(call);
    EXPECT_NEAR(call->xMax - call->xMin, 6 * 6.0, 1.0);
    EXPECT_NEAR(call->xMin, 24 * kPtPerTenth, 0.5);
}

TEST_F(LabelSheetTest, LogoIsDrawnAtItsOwnSize)
{
    writeTemplate({"1", "logos\\logo.bmp", "0", "0"});
    generate(1, 1);
    const QString pdf = printPdf("logo.pdf");
    // At 254 dpi one pixel is a tenth of a millimetre.
    runTool("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, homePath("logo")});
    const QImage page(homePath("logo.png"));
    ASSERT_FALSE(page.isNull());
    const QColor blue(0x20, 0x3a, 0x8c);
    QRect box;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) + std::abs(c.blue() - blue.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    // 40 x 64 pixels at 96 dpi are 10.6 x 16.9 mm, placed 24 in from the label at (0, 85); the
    // picture's white frame takes one pixel each side.
    EXPECT_NEAR(box.left(), 24 + 2.6, 3);
    EXPECT_NEAR(box.top(), 85 + 2.6, 3);
    EXPECT_NEAR(box.width(), 106 - 5.3, 4);
    EXPECT_NEAR(box.height(), 169 - 5.3, 4);
}

TEST_F(LabelSheetTest, AnUnusableTemplateStopsTheRunWithItsReason)
{
    struct Case {
        const char *name;
        QStringList lab;
        QString inMessage;
    };
    const Case cases[] = {
        {"missing element", {"1", "nada.rtf", "0", "0"}, "nada.rtf"},
        {"count past the end", {"3", "cabecera.rtf", "0", "0"}, "etiq35x70_3q.lab"},
        {"count not a number", {"dos", "cabecera.rtf", "0", "0"}, "etiq35x70_3q.lab"},
        {"offset not a number", {"1", "cabecera.rtf", "x", "0"}, "etiq35x70_3q.lab"},
        {"element outside the folder", {"1", "..\\config.ini", "0", "0"}, "etiq35x70_3q.lab"},
        {"absolute element", {"1", "/etc/passwd", "0", "0"}, "etiq35x70_3q.lab"},
        {"malformed rich text", {"1", "roto.rtf", "0", "0"}, "roto.rtf"},
    };
    writeElement("roto.rtf", "{\\rtf1 sin cerrar");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generate(1, 3);
        ASSERT_TRUE(Form29->SpeedButton2->isEnabled());
        writeTemplate(c.lab);
        dialogs->clear();
        Form29->SpeedButton1->click();
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts().first().contains(c.inMessage)) << dialogs->texts().first().toStdString();
        EXPECT_FALSE(Form29->SpeedButton2->isEnabled());
        EXPECT_EQ(Form29->PrintPreview1doc.pageCount(), 0);
        EXPECT_EQ(Form29->TabSet1->count(), 0);
        QFile::remove(homePath("etiquetas/etiq35x70_3q.lab"));
        installShippedFiles();
    }
    // Without any logo a logo element stops the run too.
    QFile::remove(homePath("etiquetas/logos/_KJZ.bmp"));
    generate(0, 1);
    EXPECT_FALSE(Form29->SpeedButton2->isEnabled());
}

TEST_F(LabelSheetTest, ClosingClearsPagesAndTabs)
{
    generate(0, 3);
    Form29->show();
    Form29->close();
    EXPECT_EQ(Form29->PrintPreview1doc.pageCount(), 0);
    EXPECT_EQ(Form29->TabSet1->count(), 0);
    EXPECT_FALSE(Form29->SpeedButton2->isEnabled());
}

TEST_F(LabelSheetTest, EveryShippedTemplateFilledFitsItsLabel)
{
    PageDocument units(10);
    const QImage logo(homePath("etiquetas/logos/_KJZ.bmp"));
    ASSERT_EQ(logo.size(), QSize(40, 64));
    for (const LabelModel &m : labelModels()) {
        SCOPED_TRACE(m.caption);
        std::vector<LabelElement> elements;
        QString error;
        ASSERT_TRUE(readLabelTemplate(programPath(QString::fromUtf8(m.templateFile)), elements, &error)) << error.toStdString();
        LabelValues v;
        for (int i = 0; i < m.qsos; ++i)
            v.qsos.append({"RTTY", "2024/12/31", "23:59", "70CM", "599", "TNX"});
        v.own = "EA8/EA1ABC/P";
        v.call = "OH0/DL1ABC/M";
        v.comment = "Gracias por el QSO, espero verte pronto!";
        ASSERT_EQ(v.comment.size(), 40);
        v.route = "DL1ABC";
        bool hasLogo = false;
        for (const LabelElement &e : elements) {
            SCOPED_TRACE(e.file.toStdString());
            QSizeF size;
            if (e.logo) {
                hasLogo = true;
                size = units.imageSize(logo);
            } else {
                QFile f(homePath("etiquetas/" + e.file));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                QTextDocument doc;
                ASSERT_TRUE(readRtf(f.readAll(), &doc));
                doc.setDocumentMargin(0);
                doc.documentLayout()->setPaintDevice(PageDocument::layoutDevice(10));
                for (const auto &[search, value] : labelReplacements(v))
                    RearchAndReplace(&doc, search, value);
                EXPECT_FALSE(doc.toPlainText().contains('[')) << "every placeholder replaced";
                doc.setTextWidth(m.width);
                for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                    EXPECT_LE(b.layout()->lineCount(), 1) << "no line wraps: " << b.text().toStdString();
                size = QSizeF(doc.idealWidth(), doc.size().height());
            }
            EXPECT_LE(e.x + 24 + size.width(), m.width);
            EXPECT_LE(e.y + size.height(), m.height);
        }
        EXPECT_EQ(hasLogo, QString(m.caption).endsWith("- Logo"));
    }
}

} // namespace
