#include "app/main_window.h"
#include "core/geo/data_window.h"
#include "core/geo/station_window.h"
#include "core/qso/band_plan.h"
#include "core/qso/contact_lookup.h"
#include "core/qso/qso_edit_window.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/entry_fixture.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A typist at full speed: every other key arrives while the program is still
// handling the key before it (the box's change has not been handled to its
// end), the others once it is done.
void typeFast(QLineEdit *box, const QString &text)
{
    int next = 0;
    const auto press = [&] { QTest::keyClick(box, text.at(next++).toLatin1()); };
    const QMetaObject::Connection during = QObject::connect(box, &QLineEdit::textChanged, [&](const QString &now) {
        if (next < text.size() && next % 2 == 1 && now.size() == next)
            press();
    });
    while (next < text.size())
        press();
    QObject::disconnect(during);
}

QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

class EntryPanelTest : public EntryFixture
{
protected:
    void showActive()
    {
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
};

TEST_F(EntryPanelTest, CallsTypedAtFullSpeedAreStoredAsTyped)
{
    showActive();
    Form1->Edit1->setFocus();
    typeFast(Form1->Edit1, "on4abcdefghij");
    EXPECT_EQ(Form1->Edit1->text(), "ON4ABCDEFGHIJ");
    Form1->SpeedButton1->click();
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "ON4ABCDEFGHIJ");
    EXPECT_EQ(Form1->StringGrid1->Cells(8, 1), datosContacto("ON4ABC", "40M", Form2->divisiones(), Form2->prefijos())->dxcc);

    // Every box that writes in capitals, in the main, edit and station windows,
    // each up to the characters it takes.
    Form1->Edit5->setEnabled(true);
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"report received", Form1->Edit2},     {"report sent", Form1->Edit3},
        {"exchange", Form1->Edit5},            {"edit: call", Form5->Edit1},
        {"edit: received", Form5->Edit2},      {"edit: sent", Form5->Edit3},
        {"edit: operator", Form5->Edit4},      {"edit: locator", Form5->Edit10},
        {"edit: e-mail", Form5->Edit11},       {"edit: reference", Form5->Edit13},
        {"edit: band", Form5->ComboBox1->lineEdit()}, {"edit: mode", Form5->ComboBox2->lineEdit()},
        {"station: call", Form3->Edit2},       {"station: locator", Form3->Edit7},
        {"station: comment", Form3->Edit15}};
    for (const auto &[name, box] : boxes) {
        box->clear();
        typeFast(box, "ea8/on4x");
        const int cabe = box == Form3->Edit7 ? 6 : box->maxLength();
        EXPECT_EQ(box->text(), QString("EA8/ON4X").left(cabe)) << name;
    }

    // A key typed inside the text lands where the cursor is, and text put in by
    // other means is upper case too.
    Form1->Edit1->setText("ea1bc");
    EXPECT_EQ(Form1->Edit1->text(), "EA1BC");
    Form1->Edit1->setCursorPosition(3);
    typeFast(Form1->Edit1, "a");
    EXPECT_EQ(Form1->Edit1->text(), "EA1ABC");
    EXPECT_EQ(Form1->Edit1->cursorPosition(), 4);
}

TEST_F(EntryPanelTest, FrequencyIsRetypedAfterTheOutOfBandMessage)
{
    showActive();
    Form1->Edit4->setFocus();
    Form1->Edit4->selectAll();
    QTest::keyClicks(Form1->Edit4, "27406");
    QTest::keyClick(Form1->Edit4, Qt::Key_Tab);
    EXPECT_EQ(dialogs->texts().last(), mensajeFrecuenciaFueraDeBanda());
    ASSERT_EQ(QApplication::focusWidget(), Form1->Edit4);
    QTest::keyClicks(QApplication::focusWidget(), "7.05");
    EXPECT_EQ(Form1->Edit4->text(), "7.05");
    QTest::keyClick(Form1->Edit4, Qt::Key_Tab);
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_NE(QApplication::focusWidget(), Form1->Edit4);
}

class EntryPanelLogBookTest : public LogBookTest
{
};

TEST_F(EntryPanelLogBookTest, AnotherLogBookStartsWithAnEmptyPanel)
{
    NewLog concurso;
    concurso.name = "CONCURSO";
    concurso.contest = true;
    concurso.numeral = true;
    createLog(concurso);
    Form1->Edit1->setText("EA1ABC");
    Form1->SpeedButton1->click(); // refused: no exchange
    ASSERT_EQ(base(Form1->Edit5), QColor(Qt::red));
    ASSERT_FALSE(Form1->StatusBar1->Panel(5).isEmpty());

    createLog(NewLog{});
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_EQ(Form1->Edit5->text(), "");
    EXPECT_NE(base(Form1->Edit5), QColor(Qt::red));
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "");
    EXPECT_EQ(Form1->Label2->text(), "--");

    Form1->Edit5->setText("1");
    Form1->SpeedButton1->click(); // refused: no call
    ASSERT_EQ(base(Form1->Edit1), QColor(Qt::red));
    openFromChooser("CONCURSO.zqe");
    EXPECT_NE(base(Form1->Edit1), QColor(Qt::red));
    EXPECT_EQ(Form1->StatusBar1->Panel(5), "");
}

} // namespace
