// The program in a fresh folder on a real X server with a window manager, and
// a user who acts on it from a thread of their own, as a person at the screen:
// seeing what the window manager stacks on top, clicking and typing with
// xdotool. Dialogs are really shown; nothing answers them but the user.
#pragma once
#include "support/qstring_print.h"
#include "x_view.h"

#include <QApplication>
#include <QMetaObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

class QAction;
class QMenu;

class WmFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the user's acts while the program runs its event loop; afterwards
    // every window but the main one is closed. Returns what went wrong, or "".
    QString act(const std::function<void()> &user);

    QTemporaryDir home;
};

// A log book is open, as the windows of a log book need.
void openLogBook(const QString &name = QStringLiteral("PRUEBA"));

// A QSO in the log and a card (of eQSL size, the largest, or of 14 cm) whose
// windows printqsl.prt puts where their bottom edges fall below the screen;
// unplaced, the card's windows have no stored place and no printqsl.prt.
void cardAndQso(bool eqsl, bool placed = true);

// What a user sees went wrong; ends the user's acts.
struct UserError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The rest runs on the user's thread.

// Runs f on the program's thread and returns its result.
template<class F>
auto onGui(F f)
{
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::BlockingQueuedConnection);
    } else {
        R r{};
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::BlockingQueuedConnection, &r);
        return r;
    }
}
// Waits until the condition, read on the program's thread, holds.
bool waitFor(const std::function<bool()> &condition, int ms = 5000);
// Waits until the condition, read on the user's thread, holds.
bool waitUntil(const std::function<bool()> &condition, int ms = 5000);
void pause(int ms);
// Presses the mouse button in the middle of the widget (1 left, 3 right).
void click(const std::function<QWidget *()> &widget, int button = 1);
// Clicks the window's title bar, as a user brings a window forward.
void bringForward(QWidget *window);
void type(const QString &text);
void key(const char *name);
// As the menu item is chosen: its handler runs from the event loop.
void choose(QAction *item);
// Clicks the main window's menu, then its item.
void clickMenu(QMenu *menu, QAction *item);

// A shown window with this title, or a message box with this text in it, once
// the window manager manages it.
QWidget *waitForWindow(const QString &titleOrText, int ms = 8000);
// Throws unless the window is on top of every other window of the program.
void expectOnTop(QWidget *window, const QString &what);
// Throws unless the window, with its frame, is inside the screen.
void expectFits(QWidget *window, const QString &what, const XView &x);
// Clicks the window's button with this caption ("&" left out) and waits until
// the window is gone.
void answer(QWidget *window, const QString &button);
