#include "core/geo/station_window.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/geo/cb_statistics_window.h"
#include "core/geo/dxcc_window.h"
#include "core/geo/locator_calculator_window.h"
#include "core/geo/station_geography.h"
#include "support/app_fixture.h"
#include "support/qstring_print.h"
#include "platform/ini_file.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

const QStringList kEstacionCompleta{"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73AA", "Latitud=43.021",
                                    "Longitud=-5.958"};
const QString kLocatorIncorrecto =
    "Tu Locator no es correcto, introduce tu Locator con cuatro o seis caracteres...";

void typeText(QLineEdit *edit, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class StationWindowTest : public AppFixture
{
protected:
    StationWindowTest() { createLater = true; }
    QString setting(const QString &key) { return IniFile(homePath("config.ini")).value(key); }
};

TEST_F(StationWindowTest, StartHoldsUntilCallsignNameAndPositionAreThere)
{
    struct Case {
        const char *name;
        QStringList config;
        bool locatorMessage;
        int modalShows;
    };
    const Case cases[] = {
        {"first start", {}, true, 2},
        {"complete", kEstacionCompleta, false, 0},
        {"no latitude", {"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73", "Longitud=-5.958"}, false, 1},
        {"five-character locator", {"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73A", "Latitud=1", "Longitud=2"}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.config);
        int shows = 0;
        for (int i = 0; i < 3; ++i)
            dialogs->onModal([&shows](QWidget *w) {
                shows += w == Form3 ? 1 : 100;
                return 0;
            });
        startProgram();
        EXPECT_EQ(startupTexts.contains(kLocatorIncorrecto), c.locatorMessage);
        EXPECT_EQ(shows, c.modalShows);
        destroyWindows();
        started = false;
        dialogs.reset();
        dialogs = std::make_unique<DialogScript>();
    }
}

TEST_F(StationWindowTest, FirstStartIsCompletedInTheModalWindow)
{
    int shows = 0;
    dialogs->onModal([&shows](QWidget *) {
        ++shows;
        Form3->Edit2->setText("ea1zz");
        Form3->Edit1->setText("Ana");
        typeText(Form3->Edit7, "in73aaXY");
        Form3->Edit7Exit();
        Form3->BitBtn1Click();
        return Form3->result();
    });
    dialogs->onModal([&shows](QWidget *) {
        ++shows;
        return 0;
    });
    startProgram();
    EXPECT_EQ(startupTexts, QStringList{kLocatorIncorrecto});
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(setting("Callsign"), "EA1ZZ");
    EXPECT_EQ(setting("Locator"), "IN73AA");
    EXPECT_EQ(setting("Latitud"), "43.021");
    EXPECT_EQ(setting("Longitud"), "-5.958");
    EXPECT_EQ(setting("Mantener"), "0");
    EXPECT_EQ(damedistancia("IN73AA"), "0 Km");
    EXPECT_EQ(CalcDistanciaRumbo("IN73aa").distancia, "0 km");
}

TEST_F(StationWindowTest, SaveStoresEveryKeyAndTheCommentState)
{
    writeConfig(kEstacionCompleta + QStringList{"Mantener=1", "Comentario=HOLA"});
    startProgram();
    EXPECT_TRUE(Form3->CheckBox1->isChecked());
    EXPECT_EQ(Form3->Edit15->text(), "HOLA");
    for (bool mantener : {true, false}) {
        SCOPED_TRACE(mantener);
        Form3->Edit3->setText("Calle Mayor 1");
        Form3->Edit4->setText("33201");
        Form3->Edit12->setText("Shure");
        Form3->Edit15->setText("qrv en 40m");
        Form3->Edit7->setText("JN11");
        Form3->CheckBox1->setChecked(mantener);
        const QString latitudDelCampo = Form3->Edit13->text();
        Form3->BitBtn1Click();
        EXPECT_EQ(Form3->result(), QDialog::Accepted);
        EXPECT_EQ(setting("Address"), "Calle Mayor 1");
        EXPECT_EQ(setting("ZIP"), "33201");
        EXPECT_EQ(setting("Microfono"), "Shure");
        EXPECT_EQ(setting("Comentario"), "QRV EN 40M");
        EXPECT_EQ(setting("Locator"), "JN11");
        // The position is stored as the fields held it; the fields follow the locator.
        EXPECT_EQ(setting("Latitud"), latitudDelCampo);
        EXPECT_EQ(Form3->Edit13->text(), "41.021");
        EXPECT_EQ(Form3->Edit14->text(), "2.042");
        EXPECT_EQ(setting("Mantener"), mantener ? "1" : "0");
        EXPECT_EQ(Form1->Permanente, mantener ? "1" : "0");
        EXPECT_EQ(Form1->ActivarComentario1->isChecked(), mantener);
        EXPECT_EQ(Form1->StatusBar1->Panel(6), mantener ? "Comentario Activado" : "");
        EXPECT_EQ(Form1->ComentarioPermanente, "QRV EN 40M");
        Form3->setResult(0);
    }
}

TEST_F(StationWindowTest, MissingCallsignAndNameFlashOneAfterTheOtherAndSaveNothing)
{
    writeConfig(kEstacionCompleta);
    startProgram();
    Form3->Edit2->clear();
    Form3->Edit1->clear();
    const QColor normal = Form3->Edit2->palette().color(QPalette::Base);
    QList<QColor> seen;
    const auto look = [&] {
        seen << Form3->Edit2->palette().color(QPalette::Base) << Form3->Edit1->palette().color(QPalette::Base);
    };
    QTimer::singleShot(150, Form3, look);
    QTimer::singleShot(450, Form3, look);
    Form3->BitBtn1Click();
    EXPECT_EQ(seen, (QList<QColor>{Qt::red, normal, normal, Qt::red}));
    EXPECT_EQ(Form3->Edit2->palette().color(QPalette::Base), normal);
    EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Base), normal);
    EXPECT_EQ(setting("Callsign"), "EA1ZZ");
    EXPECT_NE(Form3->result(), QDialog::Accepted);
}

TEST_F(StationWindowTest, LocatorThatHasNoPositionIsStoredButKeepsTheWindowOpen)
{
    writeConfig(kEstacionCompleta);
    startProgram();
    for (const QString locator : {"IN73A", "IN7X"}) {
        SCOPED_TRACE(locator.toStdString());
        dialogs->clear();
        Form3->Edit7->setText(locator);
        Form3->BitBtn1Click();
        EXPECT_EQ(setting("Locator"), locator);
        EXPECT_EQ(dialogs->texts(),
                  QStringList{"Necesitas introducir tu Locator correcto de cuatro o seis caracteres..."});
        EXPECT_NE(Form3->result(), QDialog::Accepted);
    }
    // Without a close box, Escape does not close it either.
    Form3->show();
    Form3->reject();
    EXPECT_TRUE(Form3->isVisible());
    Form3->hide();
}

TEST_F(StationWindowTest, CloseRequestWorksAsSave)
{
    writeConfig(kEstacionCompleta);
    startProgram();
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowCloseButtonHint);
    Form3->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    // Incomplete data keeps it open and stores nothing; complete data is stored and closes it.
    Form3->Edit1->clear();
    EXPECT_FALSE(Form3->close());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(setting("Name"), "Ana");
    Form3->Edit1->setText("Eva");
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form3->result(), QDialog::Accepted);
    EXPECT_EQ(setting("Name"), "Eva");
}

TEST_F(StationWindowTest, MenuItemsAndButtonOpenTheirWindowsModally)
{
    writeConfig(kEstacionCompleta);
    startProgram();
    struct Case {
        std::function<void()> open;
        QWidget *window;
    };
    const Case cases[] = {
        {[] { Form1->Estacion1->trigger(); }, Form3},
        {[] { Form1->SpeedButton3->click(); }, Form3},
        {[] { Form1->ControlDXCC1->trigger(); }, Form34},
        {[] { Form1->ControlDivisionesCB1->trigger(); }, Form35},
        {[] { Form1->LocatorCalculator1->trigger(); }, Form54},
    };
    for (const Case &c : cases) {
        QWidget *shown = nullptr;
        dialogs->onModal([&shown](QWidget *w) {
            shown = w;
            return 0;
        });
        c.open();
        EXPECT_EQ(shown, c.window) << (shown ? shown->windowTitle().toStdString() : "nothing");
    }
}

TEST_F(StationWindowTest, DistancesFollowTheStoredStationPosition)
{
    writeConfig({"Callsign=EA1ZZ", "Name=Ana", "Locator=JN11", "Latitud=41.021", "Longitud=2.042"});
    startProgram();
    EXPECT_EQ(CalcDistanciaRumbo("JN11aa").distancia, "0 km");
    EXPECT_NE(CalcDistanciaRumbo("IN73aa").distancia, "0 km");
    EXPECT_EQ(damedistancia("JN11"), "0 Km");
    double rumbo = 1;
    EXPECT_EQ(Form1->distVincenty(41.0, 2.0, 41.0, 2.0, rumbo), 0);
    EXPECT_EQ(rumbo, 0);
}

} // namespace
