#include "app/main_window.h"
#include "core/logbook/contest_file.h"
#include "core/logbook/log_book_window.h"
#include "platform/memo.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray joined(const QStringList &lines)
{
    return lines.join("\r\n").toUtf8() + "\r\n";
}

TEST_F(LogBookTest, ParameterLinesKeepTheirCharactersThroughAnAddAndTheReopening)
{
    NewLog log;
    log.name = "CONCURSO";
    log.contest = true;
    log.exchange = "LE";
    createLog(log);
    const QStringList created = fileLines("logs/CONCURSO.zqe");
    ASSERT_EQ(created.size(), 101);
    Form1->show();

    struct Case
    {
        const char *name;
        QByteArray bytes;    // the file as another program left it
        QString line0;       // line 0 in the memo after the opening
        QString savedLine0;  // line 0 as the add writes it back (Windows-1252)
    };
    const auto withLine0 = [&created](const QString &text) {
        QStringList l = created;
        l[0] = text;
        return l;
    };
    const QString nbsp = QString::fromUtf8("JOSE\u00A0LUIS");
    const QString separators = QString::fromUtf8("A\u2028B\u2029C\uFDD0D\uFDD1E");
    const Case cases[] = {
        {"no-break space, Windows-1252", encodeCp1252(withLine0(nbsp).join("\r\n") + "\r\n"), nbsp, nbsp},
        {"line and paragraph separators, UTF-8", "\xEF\xBB\xBF" + joined(withLine0(separators)), separators,
         "A?B?C?D?E"},
    };
    int qso = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(homePath("logs/CONCURSO.zqe"), c.bytes);
        dialogs->clear();
        Form1->AbreLog("CONCURSO");
        ASSERT_EQ(dialogs->texts(), QStringList());
        EXPECT_EQ(Form4->Memo1->LineCount(), 101);
        EXPECT_EQ(Form4->Memo1->Line(0), c.line0);

        Form1->CheckBox1->setChecked(false);
        Form1->CheckBox1Click();
        Form1->MaskEdit2->setText("2024/03/05");
        Form1->MaskEdit1->setText("10:07");
        Form1->Edit1->setText(QString("EA1AA%1").arg(++qso));
        Form1->Edit2->setText("59");
        Form1->Edit3->setText("59");
        Form1->Edit5->setText("LE");
        const int rows = Form1->StringGrid1->RowCount();
        Form1->SpeedButton1->click();
        Worker::waitForAll();
        ASSERT_EQ(Form1->StringGrid1->RowCount(), rows + 1);

        const QStringList saved = fileLines("logs/CONCURSO.zqe");
        ASSERT_EQ(saved.size(), 101);
        EXPECT_EQ(saved[0], c.savedLine0);
        EXPECT_EQ(saved.mid(1, 25), created.mid(1, 25));

        dialogs->clear();
        Form1->AbreLog("CONCURSO");
        EXPECT_EQ(dialogs->texts(), QStringList());
        EXPECT_EQ(Form1->Label49->text(), c.savedLine0);
        EXPECT_EQ(Form4->Memo1->Lines(), saved);
    }
}

TEST_F(LogBookTest, ContestFileLinesKeepTheirCharactersThroughTheImport)
{
    contestfile::Definition d;
    d.name = "MANUAL";
    d.bands = {"40M"};
    d.modes = {"CW"};
    d.puntosEa = "2";
    d.puntosDx = "3";
    d.multiDx = "1";
    d.multiMatricula = "0";
    d.multiEa = "0";
    QStringList lines = contestfile::exportLines(d);
    const QString notice = QString::fromUtf8("Bases\u2028del\u2029concurso\u00A0\uFDD0\uFDD1");
    lines[0] = QString::fromUtf8("Comentario\u2028partido");
    lines[contestfile::kLineNotice] = notice;
    const QString path = homePath("raro.cso");
    writeBytes(path, "\xEF\xBB\xBF" + joined(lines));

    Form4->limpio = 0;
    Form4->show();
    dialogs->answerPath(path);
    Form4->SpeedButton4Click();
    EXPECT_EQ(Form4->Memo2->Lines(), lines);
    EXPECT_EQ(Form4->ComboBox2->currentText(), "2");
    EXPECT_EQ(Form4->ComboBox3->currentText(), "3");
    EXPECT_EQ(Form4->ComboBox4->currentText(), "1");
    EXPECT_EQ(dialogs->texts(), QStringList{notice});
}

} // namespace
