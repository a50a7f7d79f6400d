/*
 * Tests printing and saving of the QSL card designer. SetUp writes a background picture, turns on
 * three card fields with top and left positions, and then opens the designer preview. The print
 * tests queue dialog answers, click print, and read the resulting PDF for word positions and
 * embedded images. They also check that the preview's background is hidden after printing and
 * comes back on mouse input. The last test saves the card as a JPEG, where an existing file is
 * replaced only after Yes.
 */
#include "qsl_fixture.h"

#include "support/pdf_text.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>

namespace {

class QslPrintTest : public QslTest
{
protected:
    void SetUp() override
    {
        QslTest::SetUp();
        Form44->OpenPictureDialog1FileName = writePicture("tarjeta.png");
        // Each entry holds a checkbox index, the indexes of its top and left edits, and the pixel
        // values to write. For example, the first entry checks box 2 and writes 40 into edit 3 and
        // 30 into edit 4.
        const struct
        {
            int check, top, left, topValue, leftValue;
        } fields[] = {{2, 3, 4, 40, 30}, {3, 5, 6, 120, 96}, {5, 9, 10, 160, 200}};
        for (const auto &f : fields) {
            Form44->checkBox(f.check)->setChecked(true);
            Form44->edit(f.top)->setText(QString::number(f.topValue));
            Form44->edit(f.left)->setText(QString::number(f.leftValue));
        }
        openDesigner();
    }
};

TEST_F(QslPrintTest, OnePageWithTheFieldsWhereThePreviewShowsThemAndNoPicture)
{
    ASSERT_TRUE(Form45->Image1->isVisible());
    const QString pdf = homePath("qsl.pdf");
    // Both answers are queued before the click, in the order the dialogs appear: the paper
    // reminder first, then the printer dialog.
    dialogs->answer(Dialogs::Ok); // the paper reminder
    dialogs->answerPrinter(pdf);
    Form44->Button6->click();
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts()[0], QString::fromUtf8("Recuerda seleccionar el tamaño del papel 10x15 (para ambos tamaños) y "
                                            "orientación horizontal en tu impresora..."));
    // The layout text is checked by its shape: the number of lines and one line made of 28 dots.
    EXPECT_EQ(layoutLines().size(), 69);
    EXPECT_EQ(layoutLines()[37], QString(28, '.'));

    const PdfText text = readPdfText(pdf);
    ASSERT_EQ(text.pages.size(), 1u);
    const PdfWord *call = text.find("EA1ABC");
    const PdfWord *date = text.find("2024/01/02");
    const PdfWord *band = text.find("20M");
    ASSERT_TRUE(call && date && band) << runTool("pdftotext", {"-bbox", pdf, "-"}).toStdString();
    // One screen pixel is 1/96 inch: 66 pixels across and 80 down between the call and the date.
    const double pt = 72.0 / Form45->logicalDpiX();
    // pt turns screen pixels into PDF points. At 96 dpi it is 72/96 = 0.75, so the 66-pixel gap is
    // 49.5 points, with 1.5 points of slack.
    EXPECT_NEAR(date->xMin - call->xMin, 66 * pt, 1.5);
    EXPECT_NEAR(date->yMin - call->yMin, 80 * pt, 1.5);
    EXPECT_NEAR(band->xMin - call->xMin, 170 * pt, 1.5);
    // From the printable area's top-left: never left of or above the field's own place.
    EXPECT_GE(call->xMin, 30 * pt - 1);
    // The upper bound allows up to one inch (72 points) of printer margin past the field's place.
    EXPECT_LT(call->xMin, 30 * pt + 72);
    // No picture but the buttons' own shading, 35 pixels high.
    const QStringList images = runTool("pdfimages", {"-list", pdf}).trimmed().split('\n').mid(2);
    for (const QString &line : images)
        EXPECT_EQ(line.simplified().split(' ').value(4), "35") << line.toStdString();

    // The background is back on a mouse move over the preview.
    EXPECT_FALSE(Form45->Image1->isVisible());
    QTest::mouseMove(Form45->card, QPoint(5, 5));
    QTest::mouseMove(Form45->card, QPoint(8, 9));
    EXPECT_TRUE(Form45->Image1->isVisible());
}

TEST_F(QslPrintTest, ACancelledPrinterDialogPrintsNothing)
{
    // No answer is queued, so the printer dialog ends cancelled.
    Form44->Button6->click();
    EXPECT_FALSE(QFile::exists(homePath("qsl.pdf")));
    EXPECT_FALSE(Form45->Image1->isVisible());
    QTest::mouseClick(Form45->card, Qt::LeftButton);
    EXPECT_TRUE(Form45->Image1->isVisible());
}

TEST_F(QslPrintTest, TheCardSavedAsAPicture)
{
    const QString file = homePath("qsl.jpg");
    dialogs->answerPath(file);
    Form45->SpeedButton1->click();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    // The saved picture is the window's outer size less 10 pixels across and 105 down.
    EXPECT_EQ(reader.size(), Form45->outerSize() - QSize(10, 105));
    // The first file's bytes are kept for later comparison; they are empty if the file can't be
    // read.
    const QByteArray first = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // An existing file: only after Yes.
    type(Form44->Edit4, "300");
    dialogs->answerPath(file);
    // Cancel on the overwrite question must leave the first file's bytes untouched.
    dialogs->answer(Dialogs::Cancel);
    Form45->SpeedButton1->click();
    EXPECT_TRUE(texts().contains(QString::fromUtf8("¿Quieres sobreinscribir archivo?...")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    // QFile::open fails on a file that is already open, so the file is closed before it is read
    // again.
    f.close();
    dialogs->answerPath(file);
    dialogs->answerYes();
    Form45->SpeedButton1->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), first);
}

} // namespace
