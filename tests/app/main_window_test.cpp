#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "support/app_fixture.h"
#include "platform/ini_file.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "platform/clickable_image.h"

namespace {

class MainWindowTest : public AppFixture
{
protected:
    MainWindowTest() { createLater = true; }
    QString setting(const QString &key) { return IniFile(homePath("config.ini")).value(key); }
};

TEST_F(MainWindowTest, FirstStartUsesDefaultsAndClosingWritesGeometry)
{
    startProgram();
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_EQ(Form1->Edit4->text(), "00000");
    EXPECT_EQ(Form1->StringGrid1->DefaultRowHeight(), 15);
    EXPECT_EQ(Form1->StringGrid1->font().pointSize(), 8);
    EXPECT_FALSE(Form1->DatosdeQRZcom1->isChecked());
    EXPECT_FALSE(Form1->DatosdeQRZcom2->isChecked());
    EXPECT_EQ(Form1->StatusBar1->Panel(6), QString());
    EXPECT_EQ(Form1->StatusBar1->Panel(4), "API Desactivado");
    EXPECT_TRUE(Form1->EstiloNormal1->isChecked());
    EXPECT_FALSE(Form1->Panel3->isEnabled());
    QPushButton *adicional = nullptr;
    for (QPushButton *b : Form1->Panel3->findChildren<QPushButton *>())
        if (b->text() == QString::fromUtf8("۸ - Adicional"))
            adicional = b;
    ASSERT_NE(adicional, nullptr);
    EXPECT_FALSE(adicional->isEnabled());
    EXPECT_FALSE(Form1->IntercambiodeLog1->isEnabled());
    EXPECT_TRUE(Form1->windowTitle().startsWith("KJZ Desktop " KJZ_VERSION " (Beta) "));
    EXPECT_FALSE(QFileInfo::exists(homePath("config.ini")));
    EXPECT_FALSE(startupTexts.contains("Error cargando OpenSSL..."));

    Form1->show();
    EXPECT_EQ(Form1->StatusBar1->Panel(1), "Desconectado de HamQTH");
    dialogs->answerNo();
    EXPECT_FALSE(Form1->close());
    EXPECT_EQ(dialogs->texts().last(), "De verdad quieres salir?");
    EXPECT_EQ(setting("windows"), "0");
    EXPECT_FALSE(setting("Height").isEmpty());
    EXPECT_FALSE(setting("Left").isEmpty());
    dialogs->answerYes();
    EXPECT_TRUE(Form1->close());
}

TEST_F(MainWindowTest, ClosingSavesTheGridOnlyWhenItHoldsQsos)
{
    startProgram();
    rutagrd = homePath("PRUEBA.grd");
    dialogs->answerNo();
    Form1->close();
    EXPECT_FALSE(QFileInfo::exists(rutagrd));

    Form1->StringGrid1->SetRowCount(3);
    Form1->StringGrid1->SetCells(1, 1, "EA1ABC");
    Form1->StringGrid1->SetCells(0, 2, ">>");
    dialogs->answerNo();
    Form1->close();
    EXPECT_TRUE(QFileInfo::exists(rutagrd));
}

TEST_F(MainWindowTest, StoredBoundsApplyOnlyAboveTheLimits)
{
    struct Case { QString h, w; bool applied; };
    const Case cases[] = {{"600", "1300", true}, {"100", "1300", false}, {"600", "200", false}, {"x", "1300", false}};
    for (const Case &c : cases) {
        writeConfig({"windows=0", "Height=" + c.h, "Width=" + c.w, "Top=20", "Left=30"});
        startProgram();
        const QRect before = Form1->geometry();
        Form1->show();
        if (c.applied)
            EXPECT_EQ(Form1->geometry(), QRect(30, 20, 1300, 600));
        else
            EXPECT_EQ(Form1->geometry().size(), before.size()) << c.h.toStdString() << "x" << c.w.toStdString();
        Form1->hide();
        destroyWindows();
        started = false;
    }
}

TEST_F(MainWindowTest, MaximisedStartKeepsStoredBoundsAtClose)
{
    writeConfig({"windows=1", "Height=500", "Width=700", "Top=20", "Left=30"});
    startProgram();
    Form1->show();
    EXPECT_TRUE(Form1->windowState() & Qt::WindowMaximized);
    dialogs->answerNo();
    Form1->close();
    EXPECT_EQ(setting("windows"), "1");
    EXPECT_EQ(setting("Height"), "500");
}

TEST_F(MainWindowTest, BadNumbersDoNotStopTheOtherSettings)
{
    writeConfig({"LastBand=abc", "AltoGrid=zz", "TamanoGrid=-4", "Logo=" + homePath("no/such.png"),
                 "LastFreq=14.070", "VerQRZ2=TRUE", "Mantener=2", "Comentario=Hola", "estilo=1"});
    startProgram();
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_EQ(Form1->StringGrid1->DefaultRowHeight(), 15);
    EXPECT_EQ(Form1->StringGrid1->font().pointSize(), 8);
    EXPECT_EQ(Form1->Edit4->text(), "14.070");
    EXPECT_TRUE(Form1->DatosdeQRZcom2->isChecked());
    EXPECT_EQ(Form1->Permanente, "2");
    EXPECT_EQ(Form1->ComentarioPermanente, "Hola");
    EXPECT_EQ(Form1->StatusBar1->Panel(6), "Comentario Activado");
    EXPECT_TRUE(Form1->ActivarComentario1->isChecked());
    EXPECT_TRUE(Form1->EstiloOscuro1->isChecked());
}

TEST_F(MainWindowTest, StyleChangeIsStoredEvenWhenExitIsRefused)
{
    startProgram();
    Form1->show();
    dialogs->answerYes(); // "El programa se cerrará..."
    dialogs->answerNo();  // "De verdad quieres salir?"
    Form1->EstiloOscuro1->trigger();
    EXPECT_EQ(setting("estilo"), "1");
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->EstiloNormal1->isChecked());
    EXPECT_EQ(dialogs->texts(),
              (QStringList{QString::fromUtf8("El programa se cerrará y deberás de volver a ejecutarlo."),
                           "De verdad quieres salir?"}));
}

TEST_F(MainWindowTest, FontItemsSetSizeAndRowHeight)
{
    startProgram();
    Form1->TamanoLog1->actions().at(2)->trigger(); // "Fuente 12"
    EXPECT_EQ(Form1->StringGrid1->font().pointSize(), 12);
    EXPECT_EQ(Form1->StringGrid1->DefaultRowHeight(), 19);
    EXPECT_EQ(setting("TamanoGrid"), "12");
    EXPECT_EQ(setting("AltoGrid"), "19");
}

TEST_F(MainWindowTest, LogoChoiceIsStoredAndShown)
{
    startProgram();
    const QString png = homePath("logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    dialogs->answerPath(png);
    Form1->Image1DblClick();
    EXPECT_EQ(dialogs->requests().back().filter, "Imagen PNG (*.png)|*.png");
    EXPECT_EQ(setting("Logo"), png);
    EXPECT_FALSE(Form1->Image1->pixmap().isNull());
}

TEST_F(MainWindowTest, NoticesAreHiddenByOneTimerTick)
{
    startProgram();
    Form1->MensajeTray(Form1->TrayIcon1, "a", "b");
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Timer3->remainingTime() < 4700; }, 4000));
    Form1->MensajeTray(Form1->TrayIcon2, "c", "d");
    EXPECT_TRUE(Form1->Timer3->isActive());
    // The second notice restarts nothing: the first one's five seconds still run
    // (a restarted coarse timer would have at least 4750 ms left).
    EXPECT_LT(Form1->Timer3->remainingTime(), 4700);
    EXPECT_TRUE(Form1->TrayIcon1->Visible());
    Form1->Timer3Timer();
    EXPECT_FALSE(Form1->TrayIcon1->Visible());
    EXPECT_FALSE(Form1->TrayIcon2->Visible());
    EXPECT_FALSE(Form1->Timer3->isActive());
}

TEST_F(MainWindowTest, StartupShowsThePhasesInOrderAfterTheMainWindowExists)
{
    QStringList phases;
    bool mainFirst = false;
    createWindows([&](const QString &phase) {
        if (phases.isEmpty())
            mainFirst = Form1 != nullptr;
        phases << phase;
    });
    started = true;
    EXPECT_TRUE(mainFirst);
    EXPECT_EQ(phases, (QStringList{"Cargando Ventanas", QString::fromUtf8("Cargando DX CLúster"), "Cargando Macros",
                                   "Cargando Entitades y Divisones", "Cargando Configuraciones",
                                   QString::fromUtf8("Cargando Gestores de QSL´s"),
                                   "Cargando Gestores de Servicios Externos"}));
    EXPECT_EQ(Form36->ProgressBar1->value(), 30);
    EXPECT_EQ(Form36->Label2->text(), "Ver " KJZ_VERSION " (Beta) - " + TForm1::releaseName());
}

TEST_F(MainWindowTest, QtOwnButtonsReadSpanish)
{
    startProgram();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const auto text = [&box](QMessageBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
    EXPECT_EQ(text(QMessageBox::Yes), QString::fromUtf8("Sí"));
    EXPECT_EQ(text(QMessageBox::No), "No");
    EXPECT_EQ(text(QMessageBox::Ok), "Aceptar");
    EXPECT_EQ(text(QMessageBox::Cancel), "Cancelar");
}

TEST_F(MainWindowTest, DisabledAddButtonLooksDisabledInBothStyles)
{
    for (const char *estilo : {"0", "1"}) {
        SCOPED_TRACE(estilo);
        writeConfig({QString("estilo=") + estilo});
        startProgram();
        QPushButton *add = Form1->SpeedButton1;
        ASSERT_FALSE(add->isEnabled()); // no log book open yet
        const QColor enabled = add->palette().color(QPalette::Active, QPalette::ButtonText);
        const QColor disabled = add->palette().color(QPalette::Disabled, QPalette::ButtonText);
        EXPECT_NE(disabled, enabled);
        EXPECT_EQ(disabled, QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
        // The dupe check paints the caption again.
        Form1->compruebapartereves("EA");
        EXPECT_EQ(add->palette().color(QPalette::Disabled, QPalette::ButtonText), disabled);
        destroyWindows();
        started = false;
    }
}

} // namespace
