/*
 * Test fixture shared by the designer and mail tests. On top of AppFixture it fills the main
 * window's grid with two QSOs, selects the first one and points rutagrd at a log file that does
 * not exist yet. Helpers open the designer through the menu and act as the operator does, with
 * typing, mouse ticks and focus changes. Others read back the messages and the layout file.
 */
#pragma once
#include "app/main_window.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_layout_file.h"
#include "printing/qsl/qsl_preview_window.h"
#include "support/app_fixture.h"
#include "support/qstring_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// A log book of two QSOs, the first one selected, and the QSL designer.
class QslTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The log folder is made after the base SetUp, which provides home.
        QDir(home.path()).mkpath("logs");
        rutagrd = homePath("logs/log.grd");
        TStringGrid *g = Form1->StringGrid1;
        // Rows 1 and 2 hold the QSOs and row 3 holds ">>" in column 0.
        g->SetRowCount(4);
        g->Model()->SetRowCells(1, row("00001", "EA1ABC", "09:59", "2024/01/02", "20M", "SSB", "1700000001", "Juan",
                                       "Calle Mayor 2", "33001", QString::fromUtf8("España"), "juan@ejemplo.es"));
        g->Model()->SetRowCells(2, row("00002", "DL2XYZ", "12:00", "2024/01/03", "40M", "CW", "1700000002", "Hans",
                                       "Hauptstr. 5", "10115", "Alemania", "hans@beispiel.de"));
        g->SetCells(0, 3, ">>");
        g->SetRow(1);
    }
    void TearDown() override
    {
        // Each window is hidden, if it exists, before the base TearDown runs.
        if (Form45)
            Form45->hide();
        if (Form44)
            Form44->hide();
        AppFixture::TearDown();
    }
    static QStringList row(const QString &serial, const QString &call, const QString &time, const QString &date,
                           const QString &band, const QString &mode, const QString &unixTime, const QString &name,
                           const QString &address2, const QString &zip, const QString &country, const QString &email)
    {
        // Thirty columns. Columns 14, 15, 17 and 18 start as "N", and column 16 is left empty, so
        // the mail tests begin from the mark "N/".
        QStringList c(30);
        c[0] = serial, c[1] = call, c[2] = time, c[3] = date, c[4] = band, c[5] = mode, c[6] = "59", c[7] = "57";
        c[12] = "PEPE", c[13] = unixTime, c[14] = "N", c[15] = "N", c[17] = "N", c[18] = "N", c[19] = name;
        c[21] = address2, c[22] = zip, c[23] = country, c[25] = email;
        return c;
    }
    void openDesigner()
    {
        Form1->ConfirmarPrintQSL1->trigger();
        ASSERT_TRUE(Form44->isVisible());
        ASSERT_TRUE(Form45->isVisible());
    }
    // Types into an edit as the operator does: select all, type, leave.
    void type(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        // Backspace removes the selected text, so an empty text clears the edit.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar c : text) {
            // keyClick takes an ASCII char, so any other character is sent as event text on an
            // unknown key.
            if (c.unicode() < 0x80)
                QTest::keyClick(e, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // A click on the box's tick square, as the operator gives it.
    static void click(QCheckBox *box)
    {
        // x 6, half way down, lands on the tick square at the box's left.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Focus leaves the edit for another control of the designer.
    void leave(QLineEdit *e)
    {
        // The designer is made active first, so that moving focus from the edit to ComboBox1
        // really takes it off the edit, as the last assertion checks.
        Form44->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form44));
        e->setFocus();
        Form44->ComboBox1->setFocus();
        ASSERT_FALSE(e->hasFocus());
    }
    // The messages seen, but the one every card without a scanned picture shows.
    QStringList texts() const
    {
        QStringList out = dialogs->texts();
        out.removeAll("No ha sido posible cargar la QSL, cargue antes una nueva...");
        return out;
    }
    QStringList layoutLines() const { return readLines(homePath("printqsl.prt")); }
    // A small scanned card.
    QString writePicture(const QString &name, QSize size = QSize(300, 200))
    {
        // A plain one-colour image; save picks the format from the file name's extension.
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(30, 120, 200));
        const QString path = homePath(name);
        img.save(path);
        return path;
    }
};
