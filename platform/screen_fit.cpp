#include "platform/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kFramePollMs = 25;
constexpr int kFrameWaitMs = 5000;

QMargins frameOf(const QWidget *w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// A window not shown before has no frame yet: it gets the frame another shown
// window of the same kind has.
QMargins frameEstimate(const QWidget *window)
{
    const QMargins own = frameOf(window);
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    const bool tool = window->windowType() == Qt::Tool;
    QMargins other;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->windowType() == Qt::Popup)
            continue;
        const QMargins m = frameOf(w);
        if (m.isNull())
            continue;
        if ((w->windowType() == Qt::Tool) == tool)
            return m;
        other = m;
    }
    return other;
}

bool fits(const QWidget *window)
{
    return window->isWindow() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip
           && window->windowType() != Qt::Desktop
           && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins own = frameOf(window);
    const QMargins m = own.isNull() ? frameEstimate(window) : own;
    // Until the window manager framed it, a created window's position is that of its contents.
    const QPoint shift = own.isNull() ? QPoint(m.left(), m.top()) : QPoint();
    const QRect frame(window->pos() - shift, window->size().grownBy(m));
    const QSize minimum = window->minimumSize().grownBy(m);
    const QRect fitted = fitFrame(frame, minimum, screen->availableGeometry());
    if (fitted.size() != frame.size())
        window->resize(fitted.size().shrunkBy(m));
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft() + shift);
}

// The window manager frames a window some time after it is shown, and Qt
// learns the frame without an event to the widget: look for it until it is there.
void fitOnceFramed(QWidget *window, int triesLeft)
{
    QTimer::singleShot(kFramePollMs, window, [window, triesLeft] {
        if (!window->isVisible() || !fits(window))
            return;
        if (!frameOf(window).isNull())
            fitOnScreen(window);
        else if (triesLeft > 1)
            fitOnceFramed(window, triesLeft - 1);
    });
}

} // namespace

QRect fitFrame(const QRect &frame, const QSize &minimum, const QRect &available)
{
    QRect r = frame;
    r.setWidth(std::max(std::min(r.width(), available.width()), minimum.width()));
    r.setHeight(std::max(std::min(r.height(), available.height()), minimum.height()));
    // Left and top edges win over right and bottom: the title bar stays reachable.
    r.moveLeft(std::max(std::min(r.left(), available.right() + 1 - r.width()), available.left()));
    r.moveTop(std::max(std::min(r.top(), available.bottom() + 1 - r.height()), available.top()));
    return r;
}

void fitShownWindow(QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !receiver->isWidgetType())
        return;
    auto *window = static_cast<QWidget *>(receiver);
    if (!fits(window))
        return;
    fitOnScreen(window);
    fitOnceFramed(window, kFrameWaitMs / kFramePollMs);
}
