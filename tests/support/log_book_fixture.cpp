#include "log_book_fixture.h"

#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_window.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QStringList selectorItems(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

void LogBookTest::SetUp()
{
    AppFixture::SetUp();
    QDir().mkpath(homePath("logs"));
}

void LogBookTest::fillDialog(const NewLog &log)
{
    Form4->Edit1->setText(log.name);
    Form4->Edit3->setText(log.callsign);
    Form4->Edit2->setText(log.dme);
    for (const QString &op : log.operators) {
        dialogs->answerPath(op);
        Form4->Button1Click();
    }
    if (!log.contest)
        return;
    Form4->ComboBox1->setCurrentText("Si");
    Form4->ComboBox1Change();
    Form4->ComboBox2->setCurrentText(log.puntosEa);
    Form4->ComboBox3->setCurrentText(log.puntosDx);
    Form4->ComboBox4->setCurrentText(log.multiDx);
    Form4->ComboBox5->setCurrentText(log.multiMatricula);
    Form4->CheckBox1->setChecked(log.multiOperador);
    Form4->CheckBox2->setChecked(log.multiBanda);
    Form4->CheckBox3->setChecked(log.distritos);
    Form4->CheckBox4->setChecked(log.distritosEa);
    Form4->CheckBox4Click();
    Form4->ComboBox7->setCurrentText(log.multiEa);
    Form4->CheckBox5->setChecked(log.numeral);
    Form4->CheckBox5Click();
    if (!log.numeral)
        Form4->Edit5->setText(log.exchange);
}

void LogBookTest::createLog(const NewLog &log, const std::vector<int> &answers)
{
    dialogs->onModal([this, log, answers](QWidget *w) {
        w->show();
        fillDialog(log);
        for (int a : answers)
            dialogs->answer(a);
        Form4->SpeedButton1->click();
        w->hide();
        return 1;
    });
    Form19->show();
    Form19->SpeedButton3->click();
    Form19->hide();
}

void LogBookTest::openFromChooser(const QString &entry)
{
    Form19->show();
    const auto found = Form19->ListBox1->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    Form19->ListBox1->setCurrentItem(found.first());
    Form19->SpeedButton1->click();
    Form19->hide();
}

NewLog scoredContest()
{
    NewLog log;
    log.name = "CONCURSO";
    log.contest = true;
    log.puntosEa = "1";
    log.puntosDx = "3";
    log.multiDx = "1";
    log.multiMatricula = "2";
    log.exchange = "LE";
    return log;
}

void LogBookTest::openWithQsos(const NewLog &log, const QList<QStringList> &qsos)
{
    createLog(log);
    writeGrid("logs/" + log.name + ".grd", qsos);
    restartProgram();
    openFromChooser(log.name + ".zqe");
    Form1->show();
}

QStringList LogBookTest::logsFolder() const
{
    return QDir(homePath("logs")).entryList(QDir::Files, QDir::Name);
}

QStringList LogBookTest::fileLines(const QString &relative) const
{
    return readLines(homePath(relative));
}

void LogBookTest::writeGrid(const QString &relative, const QList<QStringList> &qsos)
{
    TStringGrid grid(nullptr, 30, int(qsos.size()) + 2);
    for (int c = 0; c < 30; ++c)
        grid.SetCells(c, 0, Form1->StringGrid1->Cells(c, 0));
    for (int r = 0; r < qsos.size(); ++r)
        for (int c = 0; c < qsos[r].size(); ++c)
            grid.SetCells(c, r + 1, qsos[r][c]);
    grid.SetCells(0, int(qsos.size()) + 1, ">>");
    ASSERT_TRUE(Form1->SaveStringGrid(&grid, homePath(relative)));
}
