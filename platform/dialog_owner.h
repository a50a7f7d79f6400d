#pragma once
#include <QPointer>
#include <QWidget>

class QEvent;

// The window whose event or handler runs, kept for the length of it by the
// application object and by the guard of each handler: the dialogs asked for
// meanwhile belong to it.
class AskingWindowScope
{
public:
    AskingWindowScope(QObject *receiver, const QEvent *event);
    // A handler's context object: its window asks.
    explicit AskingWindowScope(QObject *context);
    ~AskingWindowScope();
    AskingWindowScope(const AskingWindowScope &) = delete;
    AskingWindowScope &operator=(const AskingWindowScope &) = delete;

private:
    bool m_set = false;
};

// The window a dialog opens in front of: the active modal window, else the
// asking window while it is shown, else the active window, else the window
// last active that is still shown; none when nothing is shown.
QWidget *dialogOwner();
// The window that opens this one as it is shown: the nearest window asking
// other than itself, else the active or last active one.
QWidget *openerOf(const QWidget *window);
// A dialog stays on top when its owner, or any shown window of the program,
// does: otherwise that window covers a dialog the user must answer.
bool dialogStaysOnTop(const QWidget *owner);
