#include "core/geo/locator_calculator_window.h"

#include "support/app_fixture.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class LocatorCalculatorTest : public AppFixture
{
protected:
    void SetUp() override
    {
        createLater = true;
        AppFixture::SetUp();
        writeConfig({"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73AA", "Latitud=43.021", "Longitud=-5.958"});
        startProgram();
        Form54->show();
    }
    void TearDown() override
    {
        Form54->hide();
        AppFixture::TearDown();
    }
    QStringList boxes() const
    {
        return {Form54->Edit1->text(), Form54->Edit2->text(), Form54->Edit3->text(),
                Form54->Edit4->text(), Form54->Edit5->text(), Form54->Edit6->text()};
    }
    QStringList labels() const { return {Form54->Label8->text(), Form54->Label9->text()}; }
};

const QStringList kCero{"0 Km", QString::fromUtf8("0º")};

TEST_F(LocatorCalculatorTest, ShowingEmptiesTheBoxesAndResetsTheResults)
{
    Form54->Edit1->setText("1");
    Form54->Edit6->setText("JN11");
    Form54->Label8->setText("12 Km");
    Form54->hide();
    Form54->show();
    EXPECT_EQ(boxes(), QStringList(6));
    EXPECT_EQ(labels(), kCero);
}

TEST_F(LocatorCalculatorTest, LocatorsToCoordinatesAndTheResultsBetweenThePoints)
{
    Form54->Edit3->setText("in73aa");
    Form54->Button2Click();
    EXPECT_EQ(Form54->Edit1->text(), "43.021");
    EXPECT_EQ(Form54->Edit2->text(), "-5.958");
    EXPECT_EQ(labels(), kCero);

    Form54->Edit6->setText("IN73AA");
    Form54->Button5Click();
    EXPECT_EQ(labels(), (QStringList{"0 Km", QString::fromUtf8("0.00º")}));

    // Coordinates longer than a typed box still show whole.
    Form54->Edit6->setText("AA00aa");
    Form54->Button5Click();
    EXPECT_EQ(Form54->Edit5->text(), "-179.960");
    EXPECT_TRUE(Form54->Label8->text().endsWith(" Km"));
    EXPECT_NE(Form54->Label8->text(), "0 Km");
    EXPECT_TRUE(Form54->Label9->text().startsWith("-"));

    // A five-character locator stands for 0, 0.
    Form54->Edit3->setText("IN73A");
    Form54->Button2Click();
    EXPECT_EQ(Form54->Edit1->text(), "0.000");
    EXPECT_EQ(Form54->Edit2->text(), "0.000");
}

TEST_F(LocatorCalculatorTest, CoordinatesToLocatorWithPointOneEmpty)
{
    Form54->Edit4->setText("43.021");
    Form54->Edit5->setText("-5.958");
    Form54->Button4Click();
    EXPECT_EQ(Form54->Edit6->text(), "IN73aa");
    EXPECT_EQ(labels(), kCero);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(LocatorCalculatorTest, MissingOrUnreadableInputLeavesBoxesAndResults)
{
    struct Case {
        QString lat, lon, locator;
        void (TForm54::*button)();
        QString message;
    };
    const Case cases[] = {
        {"", "-5.958", "", &TForm54::Button1Click, "Las coordenadas no son correctas..."},
        {"4x", "-5.958", "", &TForm54::Button1Click, ""},
        {"", "", "", &TForm54::Button2Click, "Introduce un Locator correcto..."},
        {"", "", "IN7", &TForm54::Button2Click, "Introduce un Locator correcto..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lat.toStdString() + "|" + c.locator.toStdString());
        dialogs->clear();
        Form54->Label8->setText("7 Km");
        Form54->Edit1->setText(c.lat);
        Form54->Edit2->setText(c.lon);
        Form54->Edit3->setText(c.locator);
        (Form54->*c.button)();
        EXPECT_EQ(dialogs->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(Form54->Edit3->text(), c.locator);
        EXPECT_EQ(Form54->Label8->text(), "7 Km");
    }
}

TEST_F(LocatorCalculatorTest, BoxesTakeSixTypedCharacters)
{
    for (QChar c : QString("43.02155"))
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Form54->Edit1, &press);
    }
    EXPECT_EQ(Form54->Edit1->text(), "43.021");
}

} // namespace
