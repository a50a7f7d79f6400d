/*
 * Sets up each test's program in a temporary home with a fixed config, and gives the user's side
 * its tools. act runs the user's function on a std::thread of its own while the program's thread
 * spins a QEventLoop, so the user's onGui calls can be served. The helpers read widget state
 * through onGui, act through xdotool, and check the outcome against the X server through XView.
 * Every wait polls in 25 ms steps through waitUntil, or through waitFor when the condition must be
 * read on the program's thread. SetUp must run before any helper, since it points KJZ_HOME at the
 * folder and creates and shows the windows.
 */
#include "wm_fixture.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/logbook/log_book_window.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_store.h"
#include "platform/text_file.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_layout_file.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// The screen the tests assume; expectFits requires each frame, as the X server reports it, to lie
// inside it.
const QRect kScreen(0, 0, 1280, 800);
// How long expectOnTop and expectFits give the window manager to restack or refit a window.
constexpr int kSettleMs = 3000;

QString plain(QString caption)
{
    // Drops every mnemonic '&' and the outer spaces, so "&Aceptar " compares equal to "Aceptar";
    // the caption is taken by value, so remove only changes the copy.
    return caption.remove(u'&').trimmed();
}

// Where a point of the window system (X's pixels) is: Qt's points are scaled by the
// scale factor, from the one screen's top left corner.
QPoint onX(const QWidget *w, QPoint global)
{
    // Example: at a ratio of 2, the global point (100, 50) becomes (200, 100) on X; toPoint rounds
    // any fraction.
    return (QPointF(global) * w->devicePixelRatioF()).toPoint();
}

bool managed(QWidget *w)
{
    // The window id is read on the program's thread, which owns the widget.
    const quint32 id = onGui([w] { return quint32(w->winId()); });
    // A window counts as managed once the window manager lists its id in
    // _NET_CLIENT_LIST_STACKING.
    return XView().stacking().contains(id);
}

} // namespace

void WmFixture::SetUp()
{
    ASSERT_TRUE(home.isValid());
    // cardAndQso reads this same variable to find the folder.
    qputenv("KJZ_HOME", home.path().toUtf8());
    installShippedFiles();
    // Each test gets an empty in-memory store; TearDown clears it again.
    setSecretStore(std::make_unique<MemorySecretStore>());
    // The station is set up, so the start asks nothing; PSKReporter and the
    // cluster cannot be reached; the cluster and digital windows were last
    // closed with their title bars off the screen.
    ASSERT_TRUE(writeLines(home.path() + "/config.ini",
                           {"[section 1]", "Callsign=EA1ABC", "Name=Ana", "Locator=IN73", "Latitud=43.021",
                            "Longitud=-5.958", "PSKReporterServidor=no-such-host.invalid",
                            "DXClusterNodo=127.0.0.1:9", "SpotLeft=-300", "SpotTop=-40", "DigiLeft=600",
                            "DigiTop=-30", "DigiWidth=1075", "DigiHeight=690"}));
    // createWindows and show run directly on the program's thread; act is used only so the waits
    // below can run from a thread of their own.
    createWindows();
    Form1->show();
    ASSERT_EQ(act([] {
                  // Visible in Qt comes first, then the user's thread polls X until the window
                  // manager has taken the window.
                  if (!waitFor([] { return Form1->isVisible(); }) || !waitUntil([] { return managed(Form1); }))
                      throw UserError("the main window is not shown");
              }),
              "");
}

void WmFixture::TearDown()
{
    // Background workers finish before the windows they may use are destroyed.
    Worker::waitForAll();
    destroyWindows();
    setSecretStore(nullptr);
    qunsetenv("KJZ_HOME");
}

void openLogBook(const QString &name)
{
    // Runs on the program's thread from the test body, with no event loop turning; the enabled
    // menu item is taken as the sign that the log book opened.
    Form4->Edit1->setText(name);
    Form4->Edit3->setText("EA1ABC");
    Form4->Edit2->setText("33001");
    Form4->ListBox1->addItem("ANA");
    Form4->SpeedButton1Click();
    ASSERT_TRUE(Form1->IntercambiodeLog1->isEnabled());
}

void cardAndQso(bool eqsl, bool placed)
{
    const QString home = qEnvironmentVariable("KJZ_HOME");
    // A plain white 1400 x 900 picture written into the test's home as the card image.
    QImage card(1400, 900, QImage::Format_RGB32);
    card.fill(Qt::white);
    ASSERT_TRUE(card.save(home + "/tarjeta.jpg"));
    Form44->OpenPictureDialog1FileName = home + "/tarjeta.jpg";
    Form44->CheckBox18->setChecked(eqsl);
    Form44->ComboBox2->setCurrentIndex(0);
    // Only a placed card gets fixed window positions and a layout file written from Form44.
    if (placed) {
        Form44->move(200, 90);
        Form45->move(120, 90);
        ASSERT_TRUE(writeLines(layoutPath(), Form44->lineasDiseno(0, 0)));
    }

    TStringGrid *g = Form1->StringGrid1;
    // A 30-cell row; cells not set stay empty.
    QStringList qso(30);
    qso[0] = "00001", qso[1] = "EA2XYZ", qso[2] = "10:00", qso[3] = "2024/01/02", qso[4] = "20M", qso[5] = "SSB";
    qso[6] = "59", qso[7] = "59", qso[12] = "ANA", qso[13] = "1704189600";
    for (int c : {14, 15, 17, 18})
        qso[c] = "N";
    g->SetRowCount(3);
    g->Model()->SetRowCells(1, qso);
    g->SetCells(0, 2, ">>");
    g->SetRow(1);
}

// The program's thread must keep running its event loop here, because every onGui call from the
// user's thread blocks until that loop serves it; without the loop the two threads would wait on
// each other.
QString WmFixture::act(const std::function<void()> &user)
{
    QString error;
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread t([&] {
        try {
            user();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // Whatever the user left open closes, so the next acts start from the main window.
        for (int i = 0; i < 50; ++i) {
            // Stops after the first close, since closing can change the list of top-level widgets.
            const bool open = onGui([] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w != Form1 && w->isVisible() && w->isWindow()) {
                        w->close();
                        return true;
                    }
                return false;
            });
            if (!open)
                break;
            pause(50);
        }
        done = true;
        // Queued so the quit reaches the loop from this thread.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // exec can also return for other reasons, so the loop restarts until the user's thread has
    // finished; error is read only after join.
    while (!done)
        loop.exec();
    t.join();
    return error;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    return waitUntil([&condition] { return onGui(condition); }, ms);
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    // Time is counted in steps, not by a clock, so the condition's own run time lengthens the
    // wait. With ms 5000 the condition is checked 201 times (at 0, 25, … 5000); with ms 0 it is
    // checked once.
    for (int waited = 0;; waited += 25) {
        if (condition())
            return true;
        if (waited >= ms)
            return false;
        pause(25);
    }
}

void pause(int ms)
{
    // Sleeps the calling thread only; called on the user's thread, the program keeps handling
    // events meanwhile.
    QThread::msleep(ulong(ms));
}

void click(const std::function<QWidget *()> &widget, int button)
{
    const QPoint at = onGui([&widget] {
        QWidget *w = widget();
        // A missing or hidden widget yields (-1, -1), reported below as nothing to click.
        return w && w->isVisible() ? onX(w, w->mapToGlobal(w->rect().center())) : QPoint(-1, -1);
    });
    if (at.x() < 0)
        throw UserError("nothing to click");
    // --sync makes xdotool wait until the pointer has arrived before clicking.
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click",
             QString::number(button)});
    pause(100);
}

void bringForward(QWidget *window)
{
    // On the title bar, which only the window manager handles. The window that
    // gets the focus back from a dialog just closed may still be raised after the
    // click, so the user clicks again, as a person would.
    const quint32 id = onGui([window] { return quint32(window->winId()); });
    // Up to three clicks; after the third failure it returns without an error.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Where the X server shows the frame: Qt's frame geometry can lag behind it.
        const QPoint at = XView().frame(id).topLeft() + QPoint(60, 8);
        // 60 pixels right of and 8 below the frame's top left corner, on the title bar.
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        pause(300);
        const auto onTop = [id] {
            const QList<quint32> order = XView().stacking();
            return !order.isEmpty() && order.last() == id;
        };
        if (waitUntil(onTop, 1000))
            return;
    }
}

void type(const QString &text)
{
    // 20 ms between keystrokes.
    xdotool({"type", "--delay", "20", text});
}

void key(const char *name)
{
    xdotool({"key", QString::fromLatin1(name)});
}

void choose(QAction *item)
{
    // Queued, so the handler runs later from the program's event loop and choose returns at once;
    // a modal dialog the handler opens does not block the user's thread.
    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
}

void clickMenu(QMenu *menu, QAction *item)
{
    const auto at = [](QPoint p) {
        xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    };
    at(onGui([menu] {
        QMenuBar *bar = Form1->menuBar();
        // The menu's title on the main window's bar, in X pixels.
        return onX(bar, bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    }));
    if (!waitFor([menu] { return menu->isVisible(); }))
        throw UserError("the menu does not open");
    // The item's place is read only after the menu is open, so its geometry is laid out.
    at(onGui([menu, item] { return onX(menu, menu->mapToGlobal(menu->actionGeometry(item).center())); }));
}

QWidget *waitForWindow(const QString &titleOrText, int ms)
{
    // The last matching window in topLevelWidgets order wins when several match; popups and
    // tooltips never match.
    QWidget *found = nullptr;
    const auto shown = [&] {
        found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            const auto *box = qobject_cast<QMessageBox *>(w);
            if (w->windowTitle() == titleOrText || (box && box->text().contains(titleOrText)))
                found = w;
        }
        return found != nullptr;
    };
    if (!waitFor(shown, ms))
        throw UserError("\"" + titleOrText.toStdString() + "\" does not open");
    // Shown in Qt is not enough: the window manager may not have mapped and framed it yet.
    if (!waitUntil([&] { return managed(found); }, 3000))
        throw UserError("\"" + titleOrText.toStdString() + "\" is not managed by the window manager");
    // Room for the window manager to stack and focus it as it will stay.
    pause(300);
    return found;
}

void expectOnTop(QWidget *window, const QString &what)
{
    const quint32 id = onGui([window] { return quint32(window->winId()); });
    // A loaded machine may take a while to restack; a window left behind stays behind.
    QList<quint32> order;
    const bool onTop = waitUntil(
        [&] {
            order = XView().stacking();
            return !order.isEmpty() && order.last() == id;
        },
        kSettleMs);
    if (!onTop) {
        // Names the window X shows on top, or "?" when it is none of the program's; internalWinId
        // does not create native windows.
        const QString top = onGui([&order] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!order.isEmpty() && w->internalWinId() == order.last())
                    return w->windowTitle();
            return QString("?");
        });
        throw UserError(QString("\"%1\" opens behind \"%2\"").arg(what, top).toStdString());
    }
}

void expectFits(QWidget *window, const QString &what, const XView &x)
{
    const quint32 id = onGui([window] { return quint32(window->winId()); });
    // The window is fitted again once framed: give that a moment on a loaded machine.
    QRect frame;
    // The assignment inside the condition keeps the last frame read for the message.
    if (!waitUntil([&] { return kScreen.contains(frame = x.frame(id)); }, kSettleMs))
        throw UserError(QString("\"%1\" with its frame at %2,%3 %4x%5 does not fit 1280 x 800")
                            .arg(what)
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .toStdString());
}

void answer(QWidget *shown, const QString &button)
{
    // A box lives on the stack of its question: the next one may take its place.
    const QPointer<QWidget> window(shown);
    click([window, &button]() -> QWidget * {
        if (!window)
            return nullptr;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isVisible() && plain(b->text()) == button)
                return b;
        return nullptr;
    });
    // Answered means the window is deleted or hidden within 3 s.
    if (!waitFor([window] { return !window || !window->isVisible(); }, 3000))
        throw UserError(QString("clicking \"%1\" does not answer \"%2\"")
                            .arg(button, onGui([window] { return window ? window->windowTitle() : QString(); }))
                            .toStdString());
}
