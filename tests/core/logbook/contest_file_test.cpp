#include "app/main_window.h"
#include "core/logbook/contest_file.h"
#include "core/logbook/contest_wizard.h"
#include "core/logbook/log_book_file.h"
#include "core/logbook/log_book_window.h"
#include "platform/memo.h"
#include "platform/text_file.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(ContestFile, BandLineSearch)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"160M,2ME,60M", {"160M", "60M", "2M"}},
        {"60M,20M", {"20M"}},
        {"13CM", {"13CM", "3CM"}},
        {"23CM", {"23CM", "3CM"}},
        {"6MM", {"6M", "6MM"}},
        {"12M", {"12M"}},
        {"160M", {"160M"}},
    };
    for (const auto &[line, bands] : cases)
        EXPECT_EQ(contestfile::importBands(line), bands) << line;
    EXPECT_EQ(contestfile::importBands(""), logbook::defaultBands());
}

TEST(ContestFile, ModeLineSearch)
{
    EXPECT_EQ(contestfile::importModes("FT8,CW"), (QStringList{"CW", "FT8"}));
    EXPECT_EQ(contestfile::importModes("SSB,DVOICE,FT4"), (QStringList{"SSB", "FT4", "DIGITALVOICE"}));
    EXPECT_EQ(contestfile::importModes(""), logbook::defaultModes());
}

class ContestFileTest : public LogBookTest
{
protected:
    // The dialog as "C&rear nuevo log" shows it, a contest being described.
    void showContestDialog()
    {
        Form4->limpio = 0;
        Form4->show();
        Form4->Edit1->setText("CNCW");
        Form4->ComboBox1->setCurrentText("Si");
        Form4->ComboBox1Change();
    }
    QString writeContestFile(const std::vector<std::pair<int, QString>> &changes)
    {
        contestfile::Definition d;
        d.name = "MANUAL";
        d.bands = {"40M", "20M"};
        d.modes = {"CW"};
        d.puntosEa = "1";
        d.puntosDx = "2";
        d.multiDx = "1";
        d.multiMatricula = "0";
        d.multiEa = "0";
        QStringList lines = contestfile::exportLines(d);
        for (const auto &[i, text] : changes)
            lines[i] = text;
        const QString path = homePath("manual.cso");
        EXPECT_TRUE(writeLines(path, lines));
        return path;
    }
};

TEST_F(ContestFileTest, ExportThenImportRestoresTheDialogAndSelectors)
{
    showContestDialog();
    Form4->ComboBox2->setCurrentText("2");
    Form4->ComboBox3->setCurrentText("3");
    Form4->ComboBox4->setCurrentText("1");
    Form4->ComboBox5->setCurrentText("2");
    Form4->CheckBox3->setChecked(true);
    Form4->CheckBox4->setChecked(true);
    Form4->CheckBox4Click();
    Form4->ComboBox7->setCurrentText("2");
    Form4->CheckBox5->setChecked(true);
    Form4->CheckBox5Click();
    Form1->fc = 1.5;

    const QString path = homePath("cncw.cso");
    dialogs->onModal([&](QWidget *w) {
        w->show();
        EXPECT_FALSE(Form48->isVisible());
        Form49->CheckBoxes[8]->setChecked(true); // FT8
        Form49->CheckBoxes[1]->setChecked(true); // CW
        dialogs->answerPath(path);
        Form49->Button1->click();
        return 1;
    });
    Form4->SpeedButton5Click();
    ASSERT_TRUE(Form48->isVisible());
    EXPECT_EQ(Form4->importar, 1);
    for (int i : {0, 12, 20}) // 160M, 2M, 60M
        Form48->CheckBoxes[i]->setChecked(true);
    Form48->Button1->click();

    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), contestfile::kLines);
    EXPECT_EQ(lines[1], "CNCW");
    EXPECT_EQ(lines[3], "160M,2ME,60M");
    EXPECT_EQ(lines[5], "CW,FT8");
    EXPECT_EQ(lines.mid(7, 11), (QStringList{"2", lines[8], "3", lines[10], "1", lines[12], "2", lines[14], "1",
                                             lines[16], "1"}));
    EXPECT_EQ(lines[22], QString());
    EXPECT_EQ(lines[25], "1");
    EXPECT_EQ(lines[27], "2");
    EXPECT_TRUE(dialogs->texts().contains(QString::fromUtf8("El archivo de configuración ha sido guardado...")));
    EXPECT_EQ(Form1->bandas, (QStringList{"160M", "2ME", "60M"}));
    EXPECT_EQ(Form1->modos, (QStringList{"CW", "FT8"}));
    EXPECT_EQ(Form1->fc, 0.0); // the reload clears it

    // A fresh dialog, then the import.
    Form4->hide();
    showContestDialog();
    Form4->Edit1->setText("OTRO");
    Form1->ComboBox1->clear();
    dialogs->answerPath(path);
    Form4->SpeedButton4Click();
    EXPECT_EQ(Form4->importar, 1);
    EXPECT_EQ(Form4->Edit1->text(), "OTRO"); // the import does not take the name
    EXPECT_EQ(Form4->ComboBox1->currentText(), "Si");
    EXPECT_EQ(Form4->ComboBox2->currentText(), "2");
    EXPECT_EQ(Form4->ComboBox3->currentText(), "3");
    EXPECT_EQ(Form4->ComboBox4->currentText(), "1");
    EXPECT_EQ(Form4->ComboBox5->currentText(), "2");
    EXPECT_TRUE(Form4->CheckBox3->isChecked());
    EXPECT_TRUE(Form4->CheckBox4->isChecked());
    EXPECT_EQ(Form4->ComboBox7->currentText(), "2");
    EXPECT_TRUE(Form4->CheckBox5->isChecked());
    EXPECT_FALSE(Form4->Edit5->isEnabled());
    EXPECT_EQ(selectorItems(Form1->ComboBox1), (QStringList{"160M", "60M", "2M"}));
    EXPECT_EQ(selectorItems(Form1->ComboBox2), (QStringList{"CW", "FT8"}));
    EXPECT_EQ(dialogs->texts().last(), lines[19]);

    // The log book created next keeps the imported bands and modes, and fc 0.
    Form4->Edit3->setText("EA1CNC");
    Form4->Edit2->setText("1");
    dialogs->answerPath("PEPE");
    Form4->Button1Click();
    Form4->SpeedButton1Click();
    const QStringList zqe = fileLines("logs/OTRO.zqe");
    ASSERT_EQ(zqe.size(), 101);
    EXPECT_EQ(zqe.mid(52, 4), (QStringList{"160M", "60M", "2M", "--"}));
    EXPECT_EQ(zqe.mid(74, 3), (QStringList{"CW", "FT8", "--"}));
    EXPECT_EQ(zqe[84], "--");
    EXPECT_EQ(zqe[20], "numeral");
}

TEST_F(ContestFileTest, ImportLinesAndBadFiles)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, QString>> changes;
        bool bad;
        bool distritosEa;
        QString multiEa;
    };
    const Case cases[] = {
        {"well formed, Puntos EA 2", {{7, "2"}}, false, false, "0"},
        {"empty line 7", {{7, ""}}, true, false, "0"},
        {"line 9 not a number", {{9, "x"}}, true, false, "0"},
        {"empty line 17", {{17, ""}}, true, false, "0"},
        {"Spanish districts 1 with value 2", {{25, "1"}, {27, "2"}}, false, true, "2"},
        {"Spanish districts 0 with value 2", {{25, "0"}, {27, "2"}}, false, false, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showContestDialog();
        dialogs->clear();
        dialogs->answerPath(writeContestFile(c.changes));
        Form4->SpeedButton4Click();
        if (c.bad) {
            EXPECT_EQ(dialogs->texts().last(), "El archivo no es compatible o esta corrupto...");
            EXPECT_EQ(Form4->Edit1->text(), QString());
            EXPECT_EQ(Form4->ComboBox1->currentText(), "No");
            EXPECT_FALSE(Form4->ComboBox2->isEnabled());
            EXPECT_FALSE(Form4->CheckBox5->isEnabled());
        } else {
            EXPECT_EQ(Form4->Edit1->text(), "CNCW");
            EXPECT_EQ(Form4->ComboBox2->currentText(), c.changes.front().first == 7 ? "2" : "1");
            EXPECT_EQ(Form4->CheckBox4->isChecked(), c.distritosEa);
            EXPECT_EQ(Form4->ComboBox7->currentText(), c.multiEa);
            EXPECT_EQ(selectorItems(Form1->ComboBox1), (QStringList{"40M", "20M"}));
        }
        Form4->hide();
    }
}

TEST_F(ContestFileTest, BandWindowTakesInputOverTheModalDialog)
{
    Form4->setWindowModality(Qt::ApplicationModal); // as its modal showing makes it
    showContestDialog();
    Form4->SpeedButton5Click();
    ASSERT_TRUE(Form48->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), Form48);
    Form48->Button2->click();
    Form4->hide();
    Form4->setWindowModality(Qt::NonModal);
}

TEST_F(ContestFileTest, ExportRefusals)
{
    Form4->limpio = 0;
    Form4->show();
    Form4->SpeedButton5Click();
    EXPECT_EQ(dialogs->texts().last(), "Falta el nombre del concurso...");
    EXPECT_FALSE(Form48->isVisible());
    showContestDialog();
    Form4->SpeedButton5Click();
    Form48->Button1->click();
    EXPECT_EQ(dialogs->texts().last(), "Tienes que seleccionar alguna banda...");
    EXPECT_TRUE(Form48->isVisible());
    dialogs->onModal([&](QWidget *w) {
        w->show();
        Form49->Button1->click();
        EXPECT_EQ(dialogs->texts().last(), QString::fromUtf8("Tienes que seleccionar algún modo..."));
        EXPECT_TRUE(Form49->isVisible());
        Form49->CheckBoxes[0]->setChecked(true);
        Form49->Button1->click(); // the save dialog is cancelled: nothing more
        Form49->Button2->click();
        return 0;
    });
    Form48->CheckBoxes[4]->setChecked(true);
    Form48->Button1->click();
    EXPECT_EQ(Form4->importar, 0);
    EXPECT_FALSE(Form49->isVisible());
    Form4->hide();
}

} // namespace
