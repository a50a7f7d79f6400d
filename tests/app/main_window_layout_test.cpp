#include "app/main_window.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/entry_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>

namespace {

// The width a column needs to show its cells whole, as the view measures it.
int fits(const QAbstractItemView *view, int column)
{
    return view->sizeHintForColumn(column);
}

// The room a line edit gives its text: its contents rectangle as the style
// lays it out, less the text margins and the 2 pixels a line edit keeps clear
// on each side.
int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
    return contents.width() - 2 * 2;
}

// The main window with an open log book, shown on the 1280 x 800 screen.
class MainWindowLayoutTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    static QRect place(const QWidget *w) { return QRect(w->mapTo(Form1, QPoint()), w->size()); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void type(const QString &call)
    {
        Form1->Edit1->setFocus();
        Form1->Edit1->selectAll();
        QTest::keyClick(Form1->Edit1, Qt::Key_Delete);
        QTest::keyClicks(Form1->Edit1, call);
        settle();
    }
    void add(const QString &call)
    {
        type(call);
        Form1->SpeedButton1->click();
        settle();
    }
};

TEST_F(MainWindowLayoutTest, WindowFitsTheScreenAndNothingMovesWhileTyping)
{
    const QRect screen = Form1->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1280, 800));
    const QSize minimum = Form1->minimumSize();
    EXPECT_LE(minimum.width(), screen.width());
    EXPECT_LE(minimum.height(), screen.height());
    EXPECT_TRUE(screen.contains(Form1->frameGeometry()));

    const QList<QWidget *> controls{Form1->Edit1, Form1->Edit2, Form1->Edit4, Form1->Edit5, Form1->SpeedButton1,
                                    Form1->Edit6, Form1->ListBox1, Form1->Label2};
    QList<QRect> before;
    for (const QWidget *w : controls)
        before << place(w);
    // Entities with short and long names, a dupe mark and back.
    for (const char *call : {"EA1ABC", "K1ABC", "3Y0X", "WH5A", "E", ""}) {
        type(call);
        for (int i = 0; i < controls.size(); ++i)
            EXPECT_EQ(place(controls[i]), before[i]) << call << ", control " << i;
        EXPECT_EQ(Form1->minimumSize(), minimum) << call;
    }
    add("EA1ABC");
    type("EA1");
    ASSERT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    EXPECT_EQ(place(Form1->SpeedButton1), before[4]);

    // A name longer than its label is cut there and read whole in the tooltip.
    const QString largo = "Tristan da Cunha & Gough Islands, South Atlantic";
    Form1->Label2->setText(largo);
    settle();
    EXPECT_EQ(place(Form1->Label2), before.last());
    EXPECT_EQ(Form1->minimumSize(), minimum);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), Form1->Label2->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Form1->Label2, &help);
    EXPECT_EQ(QToolTip::text(), largo);
    QToolTip::hideText();
}

TEST_F(MainWindowLayoutTest, HeadingsColumnsListAndPanelsAreReadWhole)
{
    // Status panels, keeping the text half an "x" off the frame on both sides, as framed labels do.
    const QList<QLabel *> panels = Form1->StatusBar1->findChildren<QLabel *>();
    ASSERT_EQ(panels.size(), 8);
    const std::pair<int, const char *> texts[] = {{0, "Desconectado de KJZ"},
                                                  {1, "Desconectado de HamQTH"},
                                                  {2, "Desconectado de QRZ"},
                                                  {3, "ERROR eQSL: QSO duplicado"},
                                                  {5, "QSO no añadido: fecha u hora no válida"},
                                                  {5, "Error al iniciar CAT:"},
                                                  {6, "Comentario Activado"},
                                                  {7, "IP: 192.0.2.2 (1)"},
                                                  {7, "IP: 192.168.100.100 (9)"}};
    for (const auto &[panel, text] : texts) {
        Form1->StatusBar1->SetPanel(panel, QString::fromUtf8(text));
        const QFontMetrics fm(panels[panel]->font());
        const int room = panels[panel]->contentsRect().width() - fm.horizontalAdvance(u'x');
        EXPECT_EQ(fm.elidedText(QString::fromUtf8(text), Qt::ElideRight, room), QString::fromUtf8(text));
    }

    // A text too long for its panel is read whole in the panel's tooltip.
    const QString rig = QString::fromUtf8("Error al iniciar CAT: error de comunicación en localhost:4532 "
                                          "(Communication timed out)");
    Form1->StatusBar1->SetPanel(5, rig);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panels[5]->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(panels[5], &help);
    EXPECT_EQ(QToolTip::text(), rig);
    QToolTip::hideText();

    // The score grid's band headings and scores.
    TStringGrid *score = Form1->StringGrid2;
    const QStringList bands{"160M", "1.5CM", "70CM", "40M", "23CM", "6MM", "10M"};
    for (int c = 1; c <= 7; ++c) {
        score->SetCells(c, 0, bands[c - 1]);
        score->SetCells(c, 1, "12345");
    }
    Form1->muestraPuntuacion(true);
    settle();
    for (int c = 0; c < 10; ++c)
        EXPECT_GE(score->columnWidth(c), fits(score, c)) << "score column " << c;
    Form1->muestraPuntuacion(false);

    // Log columns are fitted to every new QSO, not only the first.
    Form1->resize(Form1->minimumSize());
    add("EA1A");
    Form1->intercambio = "numeral";
    Form1->Edit5->setEnabled(true);
    Form1->Edit5->setText("123");
    add("VP2E/EA1ABCD/P");
    TStringGrid *log = Form1->StringGrid1;
    ASSERT_EQ(log->Cells(1, 2), "VP2E/EA1ABCD/P");
    ASSERT_EQ(log->Cells(6, 2), "59 002");
    for (int c : {1, 6, 7})
        EXPECT_GE(log->columnWidth(c), fits(log, c)) << "log column " << c;

    // The search list shows the long call whole, at the window's smallest.
    type("VP2E");
    ASSERT_EQ(Form1->ListBox1->count(), 1);
    EXPECT_GE(Form1->ListBox1->viewport()->width(), Form1->ListBox1->sizeHintForColumn(0));
}

TEST_F(MainWindowLayoutTest, CallAndFrequencyBoxesShowTheLongestTextsWhole)
{
    // At the window's smallest, where the boxes have the least room.
    Form1->resize(Form1->minimumSize());
    settle();
    const std::pair<QLineEdit *, const char *> cases[] = {
        {Form1->Edit1, "VP2E/EA1ABCD/QRP"}, {Form1->Edit1, "W1AW/QRP"}, {Form1->Edit1, "JA1QZX"},
        {Form1->Edit4, "14.153966"},        {Form1->Edit4, "1296.200000"}, {Form1->Edit4, "145.000"},
    };
    for (const auto &[box, text] : cases) {
        SCOPED_TRACE(text);
        box->setText(text);
        settle();
        EXPECT_EQ(box->text(), text);
        // Whole with the cursor after its last character.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(text) + 1, textRoom(box));
    }
    // Typing stays within nine characters.
    Form1->Edit4->setFocus();
    Form1->Edit4->selectAll();
    QTest::keyClicks(Form1->Edit4, "1296.200000");
    EXPECT_EQ(Form1->Edit4->text(), "1296.2000");
}

TEST_F(MainWindowLayoutTest, TheAddButtonReadsAddAgainOnceTheBoxHoldsNoDuplicate)
{
    const QString anade = QString::fromUtf8("&Añadir QSO");
    add("EA1ABC");
    type("EA1ABC");
    ASSERT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    // The duplicate added with the mouse: the box empties and the button reads again.
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    settle();
    ASSERT_EQ(Form1->StringGrid1->Cells(1, 2), "EA1ABC");
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_EQ(Form1->SpeedButton1->text(), anade);
    EXPECT_NE(Form1->SpeedButton1->palette().color(QPalette::ButtonText), QColor(Qt::red));
    // A partial call typed and rubbed out key by key.
    Form1->Edit1->setFocus();
    QTest::keyClicks(Form1->Edit1, "EA1");
    ASSERT_EQ(Form1->SpeedButton1->text(), "DUPE!");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(Form1->SpeedButton1->text(), anade);
}

} // namespace

TEST_F(MainWindowLayoutTest, StatusPanelsStartAtTheLeftAndTheLastTakesWhatIsLeft)
{
    const QList<QLabel *> panels = Form1->StatusBar1->findChildren<QLabel *>();
    ASSERT_EQ(panels.size(), 8);
    const int widths[] = {130, 160, 140, 175, 110, 235, 130};
    for (const int windowWidth : {1100, 1366, 1920}) {
        Form1->resize(windowWidth, Form1->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->StatusBar1->width() >= windowWidth - 20; }, 5000));
        settle();
        EXPECT_LE(place(panels[0]).left() - place(Form1->StatusBar1).left(), 8) << windowWidth;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(panels[i]->width(), widths[i]) << windowWidth << " panel " << i;
        const int barRight = place(Form1->StatusBar1).right();
        EXPECT_GE(place(panels[7]).right(), barRight - 8) << windowWidth;
        EXPECT_GE(panels[7]->width(), 50) << windowWidth;
    }
}
