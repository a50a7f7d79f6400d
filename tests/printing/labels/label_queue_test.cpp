#include "app/main_window.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/labels/label_queue.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet_window.h"
#include "support/app_fixture.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A user's double click on a row of a grid (view rows, from 0).
void doubleClickRow(TStringGrid *grid, int viewRow)
{
    QWidget *vp = grid->viewport();
    const QPoint at = grid->visualRect(grid->Model()->index(viewRow, 1)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, vp->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

QStringList column(const TStringGrid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->RowCount(); ++r)
        out << grid->Cells(col, r);
    return out;
}

QList<QStringList> rowsOf(const TStringGrid *grid)
{
    QList<QStringList> out;
    for (int r = 0; r < grid->RowCount(); ++r)
        out << grid->Model()->Rows(r);
    return out;
}

class LabelQueueTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        queue = Form28->StringGrid1;
        calls = Form28->StringGrid3;
        Form1->Label40->setText("EA1ABC");
    }
    void TearDown() override
    {
        Form28->hide();
        AppFixture::TearDown();
    }
    // Log rows: call, QSL received (column 15), operator (column 12), QSL route (column 26).
    void loadLog(const QList<QStringList> &qsos)
    {
        TStringGrid *log = Form1->StringGrid1;
        Form1->BorraLog();
        log->SetRowCount(int(qsos.size()) + 2);
        for (int i = 0; i < qsos.size(); ++i) {
            QStringList cells(30);
            cells[0] = QString("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            cells[1] = qsos[i][0];
            cells[2] = "10:0" + QString::number(i % 10);
            cells[3] = "2024/01/0" + QString::number(1 + i % 9);
            cells[4] = "20M";
            cells[5] = "SSB";
            cells[6] = "59";
            cells[15] = qsos[i].value(1);
            cells[12] = qsos[i].value(2);
            cells[26] = qsos[i].value(3);
            log->Model()->SetRowCells(i + 1, cells);
        }
        log->SetCells(0, log->RowCount() - 1, ">>");
    }
    // Queue rows as given (columns 0 and 1), with the empty last row.
    void setQueue(const QList<QStringList> &rows)
    {
        queue->SetRowCount(int(rows.size()) + 1);
        queue->Model()->ClearCells();
        for (int r = 0; r < rows.size(); ++r)
            queue->Model()->SetRowCells(r, rows[r]);
    }
    QList<QStringList> callRows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < calls->RowCount(); ++r)
            out << QStringList{calls->Cells(0, r), calls->Cells(1, r)};
        return out;
    }

    TStringGrid *queue = nullptr;
    TStringGrid *calls = nullptr;
};

TEST_F(LabelQueueTest, FillersMarkTnxOrPseAndTheOperatorByFiller)
{
    loadLog({{"EA3AAA", "Y", "ANA", "EA3QSL"}, {"EA5BBB", "N", "LUIS"}, {"F5CCC", "", "PEPE"}});
    struct Case {
        const char *name;
        std::function<void()> fill;
        QStringList operators;
    };
    const Case cases[] = {
        {"a row sent from the log popup",
         [] {
             Form28->vaciaCola();
             for (int row : {1, 2, 3}) {
                 Form1->StringGrid1->SetRow(row);
                 Form1->EnviaraColadeImpresin1->trigger();
             }
         },
         {"", "", "", ""}},
        {"the whole log book", [] { Form1->EtiquetarTodo1->trigger(); }, {"ANA", "LUIS", "PEPE", ""}},
        {"\"Mostrar Todos\" from the log", [] { Form28->Button2->click(); }, {"", "LUIS", "PEPE", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        ASSERT_EQ(queue->RowCount(), 4);
        EXPECT_EQ(column(queue, 9), c.operators);
        EXPECT_EQ(column(queue, 8), (QStringList{"TNX", "PSE", "PSE", ""}));
        EXPECT_EQ(queue->Model()->Rows(0),
                  (QStringList{"SI", "EA3AAA", "EA3QSL", "2024/01/01", "10:00", "20M", "SSB", "59", "TNX",
                               c.operators[0]}));
        EXPECT_EQ(queue->Model()->Rows(3), QStringList(10));
        EXPECT_EQ(Form28->Edit2->text(), "EA1ABC");
        EXPECT_TRUE(Form28->isVisible());
    }
    // The end marker is no QSO: sending it queues nothing.
    Form1->StringGrid1->SetRow(4);
    Form1->EnviaraColadeImpresin1->trigger();
    EXPECT_EQ(queue->RowCount(), 4);
}

TEST_F(LabelQueueTest, CallListCountsEveryMarkedRowAndMergesCallsDifferingInCase)
{
    setQueue({{"SI", "ea3aaa"}, {"NO", "EA3AAA"}, {"SI", "DL1X"}, {"SI", "EA3AAA"}, {"NO", "ct1z"}});
    Form28->show();
    EXPECT_EQ(callRows(), (QList<QStringList>{{"ct1z", "1"}, {"DL1X", "1"}, {"ea3aaa", "3"}}));

    // Double click on a call: the queue holds that call's QSOs of the log, spelled exactly.
    loadLog({{"EA3AAA", "Y", "ANA"}, {"DL1X", "N", "LUIS"}, {"EA3AAA", "N", "PEPE"}});
    Form28->Button2->click();
    ASSERT_EQ(callRows(), (QList<QStringList>{{"DL1X", "1"}, {"EA3AAA", "2"}}));
    doubleClickRow(calls, 1);
    EXPECT_EQ(column(queue, 1), (QStringList{"EA3AAA", "EA3AAA", ""}));
    EXPECT_EQ(column(queue, 9), (QStringList{"", "PEPE", ""}));
}

TEST_F(LabelQueueTest, DoubleClickTogglesAndManualMarksSurviveReopening)
{
    loadLog({{"EA3AAA"}, {"EA5BBB"}});
    Form1->EtiquetarTodo1->trigger();
    doubleClickRow(queue, 0);
    EXPECT_EQ(column(queue, 0), (QStringList{"NO", "SI", ""}));
    doubleClickRow(queue, 0);
    doubleClickRow(queue, 2);
    EXPECT_EQ(column(queue, 0), (QStringList{"SI", "SI", ""})) << "the empty last row stays empty";

    Form28->RadioButton2->click();
    EXPECT_EQ(column(queue, 0), (QStringList{"NO", "NO", ""}));
    doubleClickRow(queue, 1);
    Form28->hide();
    Form28->show();
    EXPECT_EQ(column(queue, 0), (QStringList{"NO", "NO", ""})) << "showing marks every row by the choice";

    // A row sent from the log while "Manual" is chosen and the window is closed arrives marked "NO".
    Form28->hide();
    Form1->StringGrid1->SetRow(1);
    Form1->EnviaraColadeImpresin1->trigger();
    EXPECT_EQ(column(queue, 0), (QStringList{"NO", "NO", "NO", ""}));
    Form28->RadioButton1->click();
    EXPECT_EQ(column(queue, 0), (QStringList{"SI", "SI", "SI", ""}));
}

TEST(LabelGroups, GroupByCallNewestLabelFirst)
{
    struct Case {
        const char *name;
        QList<QStringList> rows;
        int perLabel;
        QList<QPair<QString, QList<int>>> labels;
    };
    const auto rows = [](const QString &marks, const QStringList &callsigns) {
        QList<QStringList> out;
        for (int i = 0; i < callsigns.size(); ++i)
            out << QStringList{marks[i] == 'S' ? "SI" : "NO", callsigns[i]};
        return out;
    };
    const Case cases[] = {
        {"the worked example", rows("SSSSSSS", {"A", "A", "B", "A", "A", "A", "A"}), 3,
         {{"A", {4, 5, 6}}, {"B", {2}}, {"A", {0, 1, 3}}}},
        {"one QSO per label, NO rows left out", rows("SNSS", {"A", "A", "b", "a"}), 1,
         {{"a", {3}}, {"b", {2}}, {"A", {0}}}},
        {"calls differing in case share a label", rows("SSN", {"ea1x", "EA1X", "EA1X"}), 4, {{"ea1x", {0, 1}}}},
    };
    for (const Case &c : cases) {
        GridModel queue(kQueueColumns, int(c.rows.size()) + 1);
        queue.SetFixedRows(0);
        for (int r = 0; r < c.rows.size(); ++r)
            queue.SetRowCells(r, c.rows[r]);
        const auto groups = groupLabels(queue, c.perLabel);
        QList<QPair<QString, QList<int>>> got;
        for (const LabelGroup &g : groups)
            got.append({g.call, g.rows});
        EXPECT_EQ(got, c.labels) << c.name;
    }
}

TEST_F(LabelQueueTest, PreprocesarColaFillsTheGroupsAndOpensTheSheetWindow)
{
    setQueue({{"SI", "A"}, {"SI", "A"}, {"SI", "B"}, {"SI", "A"}, {"SI", "A"}, {"SI", "A"}, {"SI", "A"}});
    Form28->ComboBox1->setCurrentIndex(1);
    QWidget *shown = nullptr;
    dialogs->onModal([&shown](QWidget *w) {
        shown = w;
        return 0;
    });
    Form28->SpeedButton4->click();
    EXPECT_EQ(shown, Form29);
    EXPECT_EQ(rowsOf(Form28->StringGrid2),
              (QList<QStringList>{{"", ""}, {"A", "4 5 6"}, {"B", "2"}, {"A", "0 1 3"}}));
}

TEST_F(LabelQueueTest, OnlyTheWindowsOwnClearAsks)
{
    const QString question = QString::fromUtf8("¿De verdad quieres borrar la cola de impresión?");
    setQueue({{"SI", "EA3AAA"}});
    Form28->show();
    dialogs->answerNo();
    Form28->SpeedButton3->click();
    EXPECT_EQ(dialogs->texts(), QStringList{question});
    EXPECT_EQ(queue->RowCount(), 2);
    dialogs->answerYes();
    Form28->SpeedButton3->click();
    EXPECT_EQ(queue->RowCount(), 1);
    EXPECT_EQ(callRows(), (QList<QStringList>{QStringList{"", ""}}));

    setQueue({{"SI", "EA3AAA"}});
    Form28->hide();
    Form28->show();
    dialogs->clear();
    Form1->LimiparColadeImpresin1->trigger();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(queue->RowCount(), 1);
    EXPECT_EQ(callRows(), (QList<QStringList>{{"EA3AAA", "1"}})) << "the call list is left as it was";
}

TEST_F(LabelQueueTest, ToolButtonOpensTheQueueMenu)
{
    Form1->SpeedButton9->click();
    EXPECT_TRUE(Form1->PopupMenuEtiquetas->isVisible());
    QStringList items;
    for (QAction *a : Form1->PopupMenuEtiquetas->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"&Etiquetar todo el libro actual", QString::fromUtf8("&Abrir Cola de Impresión"),
                                  QString::fromUtf8("&Limipar Cola de Impresión")}));
    Form1->PopupMenuEtiquetas->hide();
    EXPECT_FALSE(Form1->GeneraretiquetasdeQSL1->isVisible());
}

TEST_F(LabelQueueTest, QueueFileRoundTripsAndAsksBeforeOverwriting)
{
    loadLog({{"EA3AAA", "Y", "ANA", "EA3QSL"}, {"EA5BBB", "N", "LUIS"}});
    Form1->EtiquetarTodo1->trigger();
    queue->SetCells(2, 1, "line\r\nbreak\nhere");
    const QList<QStringList> before = rowsOf(queue);
    const QString path = homePath("cola.cie");

    dialogs->answerPath(path);
    Form28->SpeedButton2->click();
    ASSERT_TRUE(QFile::exists(path));
    const Dialogs::Request &save = dialogs->requests().back();
    EXPECT_EQ(save.title, "Guardar cola de impresión de etiquetas");
    EXPECT_EQ(save.filter, QString::fromUtf8("Cola de Impresión de Et. (*.cie)|*.cie"));
    EXPECT_EQ(save.defaultExt, "cie");
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 3 + 10 + 10 * 3);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"10", "3", "9"}));

    // Overwriting asks; Cancel leaves the file.
    queue->SetCells(1, 0, "CHANGED");
    dialogs->answerPath(path);
    dialogs->answer(Dialogs::Cancel);
    Form28->SpeedButton2->click();
    EXPECT_EQ(dialogs->requests().back().kind, Dialogs::Kind::WarningQuestion);
    EXPECT_EQ(dialogs->requests().back().text, QString::fromUtf8("¿Sobreinscribir archivo?..."));
    EXPECT_EQ(readLines(path), lines);

    Form1->LimiparColadeImpresin1->trigger();
    dialogs->answerPath(path);
    Form28->SpeedButton1->click();
    EXPECT_EQ(dialogs->requests().back().title, QString::fromUtf8("Abrir cola de impresión de etiquetas"));
    QList<QStringList> expected = before;
    expected[1][2] = "line break here";
    EXPECT_EQ(rowsOf(queue), expected);
    EXPECT_EQ(Form28->origen, "file");
    EXPECT_EQ(callRows(), (QList<QStringList>{{"EA3AAA", "1"}, {"EA5BBB", "1"}}));

    // From the file, a call's rows come from the opened copy, marked "SI".
    queue->SetCells(0, 1, "NO");
    calls->SetRow(2);
    doubleClickRow(calls, 1);
    EXPECT_EQ(column(queue, 1), (QStringList{"EA5BBB", ""}));
    Form28->Button2->click();
    EXPECT_EQ(rowsOf(queue), expected);
    Form28->hide();
    EXPECT_EQ(Form28->origen, "log");
}

TEST_F(LabelQueueTest, DamagedQueueFilesAreRefusedAndTheQueueStays)
{
    setQueue({{"SI", "EA3AAA"}});
    const QList<QStringList> before = rowsOf(queue);
    const QStringList widths(10, "40");
    QStringList good{"10", "2", "9"};
    good << widths;
    for (int i = 0; i < 20; ++i)
        good << "x";
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const auto text = [](const QStringList &lines) { return lines.join("\r\n").toLatin1() + "\r\n"; };
    QStringList negative = good, huge = good, lastCol = good, grd = {"30", "2", "29"};
    negative[1] = "-5";
    huge[1] = "2000000000";
    lastCol[2] = "8";
    grd << QStringList(30, "64") << QStringList(60, "");
    const Case cases[] = {
        {"negative row count", text(negative)},
        {"huge row count", text(huge)},
        {"short file", text(good.mid(0, 20))},
        {"line 3 not the columns minus one", text(lastCol)},
        {"binary file", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"a log book's grid", text(grd)},
    };
    for (const Case &c : cases) {
        const QString path = homePath("mala.cie");
        ASSERT_TRUE(writeFileAtomic(path, c.bytes));
        dialogs->clear();
        dialogs->answerPath(path);
        Form28->SpeedButton1->click();
        EXPECT_EQ(rowsOf(queue), before) << c.name;
        ASSERT_EQ(dialogs->texts().size(), 1) << c.name;
        EXPECT_TRUE(dialogs->texts().first().contains(path)) << c.name;
    }
}

TEST_F(LabelQueueTest, LogoButtonMakesThePersonalLogoAndAnUnreadablePictureChangesNothing)
{
    Form28->show();
    const QString personal = homePath("etiquetas/logos/personal.bmp");
    ASSERT_FALSE(QFile::exists(personal));
    ASSERT_FALSE(Form28->logo.isNull()) << "the default logo is shown";

    const QString bad = homePath("roto.jpg");
    ASSERT_TRUE(writeFileAtomic(bad, "not a picture"));
    dialogs->answerPath(bad);
    Form28->Button1->click();
    EXPECT_FALSE(QFile::exists(personal));
    EXPECT_EQ(dialogs->texts().size(), 1);

    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString jpg = homePath("foto.jpg");
    ASSERT_TRUE(red.save(jpg, "JPG"));
    dialogs->answerPath(jpg);
    Form28->Button1->click();
    QImage saved(personal);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(40, 64));
    const QColor c = saved.pixelColor(20, 32);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);

    // A logo folder without any picture leaves the box empty; the call list is still rebuilt.
    Form28->hide();
    QFile::remove(personal);
    QFile::remove(homePath("etiquetas/logos/_KJZ.bmp"));
    setQueue({{"SI", "EA3AAA"}});
    Form28->show();
    EXPECT_TRUE(Form28->logo.isNull());
    EXPECT_EQ(callRows(), (QList<QStringList>{{"EA3AAA", "1"}}));
}

} // namespace

namespace {

TEST(LabelQueueFile, CellsWithLineBreaksAndControlCharactersReadBackAsQueued)
{
    const QString values[] = {"EA1\rA", "EA2\r\nB", "EA3\nC", "\r", "EA4\x01" "D\x7F", "EA5\tE", "EA6F"};
    GridModel log(30, int(std::size(values)) + 2);
    for (int i = 0; i < int(std::size(values)); ++i) {
        const int r = i + 1;
        for (int c : {1, 2, 3, 4, 5, 6, 12, 26})
            log.SetCells(c, r, values[i]);
    }
    const GridModel::Snapshot snapshot = log.TakeSnapshot();
    GridModel queue(kQueueColumns, int(std::size(values)) + 1);
    for (int i = 0; i < int(std::size(values)); ++i)
        queue.SetRowCells(i, queueRow(snapshot, i + 1, OperatorFill::Always));
    QTemporaryDir dir;
    const QString path = dir.filePath("cola.cie");
    QString error;
    ASSERT_TRUE(saveQueueFile(path, queue, QList<int>(kQueueColumns, 64), &error)) << error.toStdString();
    GridModel back(kQueueColumns, 2);
    ASSERT_TRUE(loadQueueFile(path, &back, &error)) << error.toStdString();
    ASSERT_EQ(back.RowCount(), queue.RowCount());
    for (int r = 0; r < queue.RowCount(); ++r)
        EXPECT_EQ(back.Rows(r), queue.Rows(r)) << r;
    EXPECT_EQ(queue.Cells(1, 0), "EA1 A");
}

} // namespace
