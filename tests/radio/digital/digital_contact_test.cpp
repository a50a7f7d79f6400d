/*
 * Drives the digital modes window together with the main log window through the ways an operator
 * fills in a contact. Frequency presets set band, mode and the frequency box, and memory buttons
 * store, recall and clear values kept as settings. A contact that cannot go to the log is refused,
 * while fields picked from received text by double-click are logged with F12. The fixture routes
 * the window's capture to a loopback channel and pushes received text in one character at a time,
 * so no sound card or rig is involved.
 */
#include "support/log_book_fixture.h"

#include "app/main_window.h"
#include "platform/radio_group.h"
#include "platform/string_grid.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/memory_dialog.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"
#include "radio/rig/ptt_choice_window.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include "radio/modem/shared_capture.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

class DigitalContactTest : public LogBookTest
{
protected:
    // The capture device is a factory that returns the loopback endpoint, and it is set before the
    // main window's menu action opens the digital window.
    void openWindow()
    {
        Form11->Captura->setDevice([this] { return air.endpoint(); });
        Form1->ModosDigitalesClick();
    }
    // Each character goes through the window's modem receive handler on channel 0, as if it had
    // been decoded off the air.
    void receive(const QString &text)
    {
        for (const QChar c : text)
            Form11->VARIRxChar(0, QString(c));
    }
    // Takes the last occurrence, which is the newest copy of a repeated word. The cursor is placed
    // one character into the word so the centre of its cursor rectangle lies on the word itself
    // before the viewport is double-clicked.
    void doubleClickWord(const QString &word)
    {
        const int pos = Form11->RichEdit1->toPlainText().lastIndexOf(word);
        ASSERT_GE(pos, 0) << word.toStdString();
        QTextCursor c(Form11->RichEdit1->document());
        c.setPosition(pos + 1);
        const QPoint p = Form11->RichEdit1->cursorRect(c).center();
        QTest::mouseDClick(Form11->RichEdit1->viewport(), Qt::LeftButton, {}, p);
    }
    // Settings are read with an empty section name, the same section grabakey writes to further
    // down.
    QString setting(const QString &key) { return Form1->leekey(QString(), key); }
    QString cell(int col, int row) const { return Form1->StringGrid1->Cells(col, row); }

    kjz::modem::LoopbackChannel air;
};

// Item 0 is the prompt and leaves the frequency box as it was. Each preset writes whole kHz in
// place of the MHz text "14.070", and the "BPSK" item selects mode "PSK".
TEST_F(DigitalContactTest, PresetsWithoutTheRig)
{
    openWindow();
    Form1->ComboBox1->setCurrentText("20M");
    Form1->Edit4->setText("14.070");
    Form11->Frecuencia->setCurrentIndex(0);
    Form11->FrecuenciaChange();
    EXPECT_EQ(Form1->Edit4->text(), "14.070") << "the prompt changes nothing";
    const struct {
        const char *item, *banda, *modo, *caja;
    } casos[] = {{"7100.000 RTTY", "40M", "RTTY", "7100"},
                 {"21100.000 RTTY", "15M", "RTTY", "21100"},
                 {"1800.000 RTTY", "160M", "RTTY", "1800"},
                 {"14070.000 BPSK", "20M", "PSK", "14070"}};
    for (const auto &c : casos) {
        Form11->Frecuencia->setCurrentText(c.item);
        Form11->FrecuenciaChange();
        EXPECT_EQ(Form1->ComboBox1->currentText(), c.banda) << c.item;
        EXPECT_EQ(Form1->ComboBox2->currentText(), c.modo) << c.item;
        EXPECT_EQ(Form1->Edit4->text(), c.caja) << c.item;
    }
}

TEST_F(DigitalContactTest, MemoriesAreSetRecalledAndCleared)
{
    openWindow();
    // The modal handler types into the memory dialog; the letter is dropped, leaving 272059 as
    // both the caption and the stored setting.
    dialogs->onModal([](QWidget *w) {
        EXPECT_EQ(w, Form39);
        QTest::keyClicks(Form39->Edit1, "27205x9");
        QTest::keyClick(Form39->Edit1, Qt::Key_Return);
        return 1;
    });
    Form11->MemoriaClick(1);
    EXPECT_EQ(Form11->Button1->text(), "272059");
    EXPECT_EQ(setting("M1"), "272059") << "six digits at most";

    // Recalling a memory writes its caption into the frequency box. The band follows 27205 to 11M
    // and 5355 to 60M, and it stays 60M when 1805 is recalled.
    const struct {
        const char *valor, *banda, *caja;
    } casos[] = {{"27205", "11M", "27205"}, {"5355", "60M", "5355"}, {"1805", "60M", "1805"}};
    for (const auto &c : casos) {
        Form11->Button1->setText(c.valor);
        Form11->MemoriaClick(1);
        EXPECT_EQ(Form1->ComboBox1->currentText(), c.banda) << c.valor;
        EXPECT_EQ(Form1->Edit4->text(), c.caja) << c.valor;
    }
    Form11->Button1->setText("70x0");
    Form11->MemoriaClick(1);
    EXPECT_EQ(Form1->Edit4->text(), "1805") << "a value edited into text stops silently";

    // An unset memory opens the dialog with CAT chosen and no rig too; an empty box stores nothing.
    Form12->RadioGroup1->SetItemIndex(2);
    bool abierto = false;
    dialogs->onModal([&](QWidget *w) {
        abierto = w == Form39;
        Form39->Edit1->clear();
        Form39->Button1Click();
        return 1;
    });
    Form11->MemoriaClick(3);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(Form11->Button4->text(), "M3");
    EXPECT_EQ(setting("M3"), "");
    Form11->Button1->setText("7030");
    Form11->MemoriaClick(1);
    EXPECT_EQ(Form1->Edit4->text(), "1805") << "CAT without the rig does nothing";

    // The menu of a memory button.
    QTest::mousePress(Form11->Button1, Qt::RightButton);
    // A right press and release opens the button's menu. Triggering Borrar1 after hiding the menu
    // puts the caption back to M1 and empties setting M1.
    QTest::mouseRelease(Form11->Button1, Qt::RightButton);
    EXPECT_TRUE(Form11->PopupMenu2->isVisible());
    Form11->PopupMenu2->hide();
    Form11->Borrar1->trigger();
    EXPECT_EQ(Form11->Button1->text(), "M1");
    EXPECT_EQ(setting("M1"), "");
    // The M2 value written straight to the settings is shown by Button3 once restartProgram has
    // recreated the windows.
    Form1->grabakey(QString(), "M2", "14070");
    restartProgram();
    EXPECT_EQ(Form11->Button3->text(), "14070") << "captions come back at creation";
}

// A two-letter call is refused before any log check, and a valid call with no log open is refused
// next. Both refusals leave the call in Edit2 and esmgm at 0.
TEST_F(DigitalContactTest, RefusalsOfTheHandOff)
{
    openWindow();
    Form11->Edit2->setText("AB");
    Form11->SpeedButton8Click();
    Form11->Edit2->setText("DL2XYZ");
    Form11->SpeedButton8Click();
    EXPECT_EQ(dialogs->texts(),
              (QStringList{"El Indicativo no es correcto < de 3 caracteres...", "No hay ningún log abierto."}));
    EXPECT_EQ(Form11->Edit2->text(), "DL2XYZ");
    EXPECT_EQ(Form1->esmgm, 0);
}

// A contest log with a NUM exchange enables the main window's exchange box. The first F12 is
// refused while Edit7 is empty. After "7", one row is added at index filas - 1, with the exchange
// zero-padded and the picked name, city, country and locator in columns 19, 21, 23 and 24. The
// panel's call and name boxes are then cleared.
TEST_F(DigitalContactTest, AContactFromTheReceivedTextIsLoggedByF12)
{
    NewLog log;
    log.contest = true;
    log.exchange = "NUM";
    createLog(log);
    ASSERT_TRUE(Form1->Edit5->isEnabledTo(Form1->Panel3));
    openWindow();
    Form11->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form11));
    receive("CQ CQ de DL2XYZ\rname HANS qth BERLIN loc JO62\r");
    doubleClickWord("DL2XYZ");
    EXPECT_EQ(Form11->Edit2->text(), "DL2XYZ");
    EXPECT_EQ(Form1->Edit1->text(), "DL2XYZ");
    doubleClickWord("HANS");
    // Each field menu is hidden and its item triggered directly, so the field is filled without a
    // choice from the visible menu.
    EXPECT_TRUE(Form11->PopupMenu4->isVisible()) << "a call is there: the field menu opens";
    Form11->PopupMenu4->hide();
    Form11->Nombre1->trigger();
    doubleClickWord("BERLIN");
    Form11->PopupMenu4->hide();
    Form11->Ciudad1->trigger();
    doubleClickWord("JO62");
    Form11->PopupMenu4->hide();
    Form11->Locator1->trigger();
    Form11->Edit6->setText("ALEMANIA");

    QTest::keyClick(Form11->Edit3, Qt::Key_F12);
    EXPECT_EQ(dialogs->texts().last(), "Falta Intercambio...");
    Form11->Edit7->setText("7");
    const int filas = Form1->StringGrid1->RowCount();
    QTest::keyClick(Form11->Edit3, Qt::Key_F12);
    ASSERT_EQ(Form1->StringGrid1->RowCount(), filas + 1);
    const int r = filas - 1;
    EXPECT_EQ(cell(1, r), "DL2XYZ");
    EXPECT_EQ(cell(5, r), "PSK");
    EXPECT_TRUE(cell(7, r).endsWith("007")) << cell(7, r).toStdString();
    EXPECT_EQ(cell(19, r), "HANS");
    EXPECT_EQ(cell(21, r), "BERLIN");
    EXPECT_EQ(cell(23, r), "ALEMANIA");
    EXPECT_EQ(cell(24, r), "JO62");
    EXPECT_EQ(Form11->Edit2->text(), "");
    EXPECT_EQ(Form11->Edit3->text(), "");
    EXPECT_EQ(Form1->esmgm, 0);

    // A QSO typed in the main window afterwards keeps its own call.
    Form1->Edit1->setText("EA4AAA");
    Form1->Edit5->setText("9");
    Form1->SpeedButton1->click();
    EXPECT_EQ(cell(1, r + 1), "EA4AAA");
    EXPECT_EQ(cell(19, r + 1), "");

    // A dupe turns red.
    doubleClickWord("DL2XYZ");
    EXPECT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    EXPECT_EQ(Form11->Edit2->palette().color(QPalette::Text), QColor(Qt::red));

    // An add the main window refuses keeps the panel.
    Form11->Edit2->setText("F5ZZZ");
    Form11->Edit3->setText("JEAN");
    Form11->Edit7->setText("3");
    Form1->Edit2->clear();
    Form11->SpeedButton8Click();
    EXPECT_EQ(Form1->StringGrid1->RowCount(), filas + 2);
    EXPECT_EQ(Form11->Edit2->text(), "F5ZZZ");
    EXPECT_EQ(Form11->Edit3->text(), "JEAN");
    EXPECT_EQ(Form1->esmgm, 0);
}

// Edit2 holds "X" first so that the double-click opens the field menu. Choosing the call field
// puts BCD in Edit2 and clears the exchange, and leaving Edit7 pads 12 to three digits.
// SpeedButton3 clears both call boxes, Limpiar1 clears the send text and MenuItem1 clears the
// received text.
TEST_F(DigitalContactTest, PickedFieldsAndTheClearingButtons)
{
    openWindow();
    receive("de EA4 BCD 5A\r");
    Form11->Edit2->setText("X");
    doubleClickWord("5A");
    Form11->PopupMenu4->hide();
    Form11->Intercambio1->trigger();
    EXPECT_EQ(Form11->Edit7->text(), "5A");
    doubleClickWord("BCD");
    Form11->PopupMenu4->hide();
    Form11->Indicativo1->trigger();
    EXPECT_EQ(Form11->Edit2->text(), "BCD");
    EXPECT_EQ(Form11->Edit7->text(), "");
    Form11->Edit7->setText("12");
    Form11->Edit7Exit();
    EXPECT_EQ(Form11->Edit7->text(), "012");
    Form11->SpeedButton3Click();
    EXPECT_EQ(Form11->Edit2->text(), "");
    EXPECT_EQ(Form1->Edit1->text(), "");
    Form11->RichEdit2->setPlainText("algo");
    Form11->Limpiar1->trigger();
    EXPECT_EQ(Form11->RichEdit2->toPlainText(), "");
    Form11->MenuItem1->trigger();
    EXPECT_EQ(Form11->RichEdit1->toPlainText(), "");
    // Entering the call box starts afresh.
    Form11->Edit3->setText("PEPE");
    // A focus-in on Edit2 clears the name box, and text typed there is mirrored into the main
    // window's call box.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Form11->Edit2, &entra);
    QTest::keyClicks(Form11->Edit2, "ea1xyz");
    EXPECT_EQ(Form11->Edit3->text(), "");
    EXPECT_EQ(Form1->Edit1->text(), Form11->Edit2->text());
}

} // namespace
