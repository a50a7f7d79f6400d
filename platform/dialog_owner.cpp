#include "platform/dialog_owner.h"

#include <QApplication>
#include <QEvent>
#include <vector>

namespace {

// The windows whose events or handlers run, the innermost last.
thread_local std::vector<QPointer<QWidget>> t_asking;
// The windows last activated, the latest last: right after a box closes no
// window is active yet, and the one before it is where the user is.
thread_local std::vector<QPointer<QWidget>> t_activated;

void noteActivated(QWidget *w)
{
    std::erase_if(t_activated, [w](const QPointer<QWidget> &p) { return !p || p == w; });
    if (t_activated.size() >= 8)
        t_activated.erase(t_activated.begin());
    t_activated.emplace_back(w);
}

bool asks(const QEvent *event)
{
    if (event->isInputEvent())
        return true;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Timer:
    case QEvent::MetaCall:
    case QEvent::SockAct:
    case QEvent::Show:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// The window of the nearest widget above the receiver; a popup (a menu, the
// list of a box) stands for the window it popped up from.
QWidget *windowOf(QObject *receiver)
{
    QObject *o = receiver;
    while (o && !o->isWidgetType())
        o = o->parent();
    if (!o)
        return nullptr;
    QWidget *w = static_cast<QWidget *>(o)->window();
    while (w->windowType() == Qt::Popup && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

bool shown(const QWidget *w)
{
    return w && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup
           && w->windowType() != Qt::ToolTip;
}

} // namespace

AskingWindowScope::AskingWindowScope(QObject *receiver, const QEvent *event)
    : AskingWindowScope(asks(event) ? receiver : nullptr)
{
    if (event->type() == QEvent::WindowActivate && receiver->isWidgetType()
        && static_cast<QWidget *>(receiver)->isWindow())
        noteActivated(static_cast<QWidget *>(receiver));
}

AskingWindowScope::AskingWindowScope(QObject *context)
{
    QWidget *w = windowOf(context);
    if (!w)
        return;
    t_asking.emplace_back(w);
    m_set = true;
}

AskingWindowScope::~AskingWindowScope()
{
    if (m_set)
        t_asking.pop_back();
}

QWidget *dialogOwner()
{
    // A modal window shown blocks the asker too, and a window manager keeps it
    // above the asker's other dialogs: the new dialog goes in front of it.
    QWidget *asking = t_asking.empty() ? nullptr : t_asking.back().data();
    for (QWidget *w : {QApplication::activeModalWidget(), asking, QApplication::activeWindow()})
        if (shown(w))
            return w;
    for (auto it = t_activated.rbegin(); it != t_activated.rend(); ++it)
        if (shown(*it))
            return *it;
    return nullptr;
}

QWidget *openerOf(const QWidget *window)
{
    // A window's own handler shows it: the asker before that one opened it.
    for (auto it = t_asking.rbegin(); it != t_asking.rend(); ++it)
        if (*it != window && shown(*it))
            return *it;
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w != window && shown(w))
            return w;
    for (auto it = t_activated.rbegin(); it != t_activated.rend(); ++it)
        if (*it != window && shown(*it))
            return *it;
    return nullptr;
}

bool dialogStaysOnTop(const QWidget *owner)
{
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (shown(w) && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}
