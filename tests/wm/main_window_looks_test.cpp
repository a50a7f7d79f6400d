// At the scale factor the test runs with (ctest runs it at 1, 1.25 and 1.5),
// the main window after QSOs are added and the grid's font is changed, in
// either style, shows on the screen what a paint of it from nothing shows;
// the log grid keeps its bottom edge clear of the status bar and the last
// statistics line is whole.
#include "wm_fixture.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/worker.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// What the screen shows of the window, and the window painted from nothing.
QImage onScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintedAfresh(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The widget is shown whole: no ancestor cuts any of it.
bool whole(QWidget *w)
{
    QRect r = w->rect();
    for (QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r))
            return false;
    }
    return true;
}

void addQso(const QString &call)
{
    const int rows = onGui([] { return Form1->StringGrid1->RowCount(); });
    click([] { return Form1->Edit1; });
    type(call);
    click([] { return Form1->SpeedButton1; });
    if (!waitFor([rows] { return Form1->StringGrid1->RowCount() == rows + 1; }, 10000))
        throw UserError("the QSO " + call.toStdString() + " is not added");
}

// What the screen shows once two pictures in a row agree, and a fresh paint then (on the user's thread).
std::pair<QImage, QImage> shownAndFresh()
{
    QImage shown;
    waitUntil(
        [&shown] {
            const QImage now = onGui([] { return onScreen(Form1); });
            return std::exchange(shown, now) == now;
        },
        5000);
    return {shown, onGui([] { return paintedAfresh(Form1); })};
}

std::string saved(const QImage &image, const QString &name)
{
    const QString path = QDir::temp().filePath(
        QString("main_window_%1_%2.png").arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1"), name));
    image.save(path);
    return path.toStdString();
}

} // namespace

class MainWindowLooks : public WmFixture
{
};

TEST_F(MainWindowLooks, AfterAddsAndAFontChangeTheScreenShowsAFreshPaint)
{
    // A caret that blinks would differ between two pictures.
    QApplication::setCursorFlashTime(0);
    for (const char *estilo : {"0", "1"}) {
        SCOPED_TRACE(estilo);
        if (estilo != QLatin1String("0")) {
            // A style is taken at start: the program starts again with the other one.
            Worker::waitForAll();
            destroyWindows();
            IniFile(programPath("config.ini")).setValue("estilo", estilo);
            createWindows();
            Form1->show();
        }
        openLogBook(QString("ESTILO%1").arg(estilo));
        QAction *font10 = Form1->TamanoLog1->actions().at(1);
        std::pair<QImage, QImage> pictures;
        ASSERT_EQ(act([&] {
                      if (!waitFor([] { return Form1->isVisible(); }))
                          throw UserError("the main window is not shown");
                      bringForward(Form1);
                      // The last one's entity ("Spain") has a descender.
                      addQso("F5LOOK");
                      addQso("DL9LOOK");
                      choose(font10);
                      for (int i = 0; i < 4; ++i)
                          addQso("EA" + QString::number(i + 1) + "LOOK");
                      // The "QSO Añadido" notice goes, and the clock stops where it is.
                      if (!waitFor([] { return !Form1->Label39->isVisible(); }, 10000))
                          throw UserError("the notice of the added QSO stays");
                      onGui([] { Form1->Timer1->stop(); });
                      pictures = shownAndFresh();
                  }),
                  "");

        const auto &[shown, fresh] = pictures;
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == fresh) << "the screen: " << saved(shown, QString("screen_%1").arg(estilo))
                                    << ", a fresh paint: " << saved(fresh, QString("fresh_%1").arg(estilo));

        {
            SCOPED_TRACE(qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString());
            auto *grid = static_cast<QWidget *>(Form1->StringGrid1->parent());
            const int gridBottom = grid->mapTo(Form1, QPoint(0, grid->height())).y();
            EXPECT_TRUE(whole(grid));
            EXPECT_LT(gridBottom, Form1->StatusBar1->y()) << "the grid reaches the status bar";
            // Its frame (around it) is drawn on every side: one of its last two rows of pixels (the
            // last may be a part pixel) has the colour of its first column.
            const QImage drawn = grid->grab().toImage();
            const QString edge = drawn.pixelColor(0, drawn.height() / 2).name();
            const int middle = drawn.width() / 2, last = drawn.height() - 1;
            EXPECT_TRUE(drawn.pixelColor(middle, last).name() == edge || drawn.pixelColor(middle, last - 1).name() == edge)
                << "the grid's bottom edge: " << saved(drawn, QString("grid_%1").arg(estilo));
            // Every statistics line, captions and values, whole and at its full height.
            for (QLabel *label : Form1->PanelLog->findChildren<QLabel *>()) {
                if (!label->isVisible())
                    continue;
                EXPECT_TRUE(whole(label)) << label->text().toStdString();
                EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
            }
        }
    }
}
