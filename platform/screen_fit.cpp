#include "platform/screen_fit.h"

#include "platform/dialog_owner.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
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

// A window's frame as it is or will be once framed, and how far the window's
// position stands from the frame's corner.
struct Framed
{
    QMargins margins;
    QPoint shift;
    QRect frame;
};

Framed framed(const QWidget *window)
{
    const QMargins own = frameOf(window);
    const QMargins m = own.isNull() ? frameEstimate(window) : own;
    // Until the window manager framed it, a created window's position is that of its contents.
    const QPoint shift = own.isNull() ? QPoint(m.left(), m.top()) : QPoint();
    return {m, shift, QRect(window->pos() - shift, window->size().grownBy(m))};
}

void fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const Framed f = framed(window);
    const QSize minimum = window->minimumSize().grownBy(f.margins);
    const QRect fitted = fitFrame(f.frame, minimum, screen->availableGeometry());
    if (fitted.size() != f.frame.size())
        window->resize(fitted.size().shrunkBy(f.margins));
    if (fitted.topLeft() != f.frame.topLeft())
        window->move(fitted.topLeft() + f.shift);
}

// Where this placement left a window; it keeps its place once the user moves it.
const char *const kPlacedAt = "kjzPlacedAt";

void placeFrame(QWidget *window, const QRect &frame)
{
    window->move(frame.topLeft() + framed(window).shift);
    window->setProperty(kPlacedAt, window->pos());
}

QMainWindow *shownMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible() && !main->isMinimized())
            return main;
    return nullptr;
}

// The screen's area below the main window's menu bar.
QRect areaBelowMenu(const QScreen *screen, const QMainWindow *main)
{
    QRect area = screen->availableGeometry();
    if (main) {
        const QWidget *menu = main->menuWidget();
        area.setTop(std::max(area.top(), menu ? menu->mapToGlobal(QPoint(0, menu->height())).y()
                                              : main->geometry().top()));
    }
    return area;
}

// Shown for the first time with no position of its own: placement is ours.
bool placeable(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    // Qt centres a dialog over its parent itself.
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && !qobject_cast<const QDialog *>(window)
           && !window->testAttribute(Qt::WA_Moved) && !qobject_cast<const QMainWindow *>(window)
           && !window->property(kPlacedAt).isValid();
}

QRect centredOver(const QSize &size, const QRect &over)
{
    QRect r(QPoint(), size);
    r.moveCenter(over.center());
    return r;
}

void placeFirstShow(QWidget *window, QWidget *opener)
{
    if (!opener || opener == window || !opener->isVisible() || !placeable(window) || !opener->screen())
        return;
    QMainWindow *main = shownMainWindow();
    // Opened while its opener shows for the first time: the opener takes its place first.
    if (main && opener != main && placeable(opener))
        placeFirstShow(opener, main);
    const QRect area = areaBelowMenu(opener->screen(), main);
    const QSize size = framed(window).frame.size();
    const QRect openerFrame = framed(opener).frame;
    if (const auto r = placeNewFrame(size, openerFrame, opener == main, area)) {
        placeFrame(window, *r);
        return;
    }
    // The opener was placed as it opened this one: the two share the room.
    if (main && opener->property(kPlacedAt).toPoint() == opener->pos())
        if (const auto pair = placePair(openerFrame.size(), size, framed(main).frame, area)) {
            placeFrame(opener, pair->first);
            placeFrame(window, pair->second);
            return;
        }
    placeFrame(window, moveInto(centredOver(size, openerFrame), area));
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

QRect moveInto(const QRect &frame, const QRect &area)
{
    QRect r = frame;
    // Left and top edges win over right and bottom: the title bar stays reachable.
    r.moveLeft(std::max(std::min(r.left(), area.right() + 1 - r.width()), area.left()));
    r.moveTop(std::max(std::min(r.top(), area.bottom() + 1 - r.height()), area.top()));
    return r;
}

QRect fitFrame(const QRect &frame, const QSize &minimum, const QRect &available)
{
    QRect r = frame;
    r.setWidth(std::max(std::min(r.width(), available.width()), minimum.width()));
    r.setHeight(std::max(std::min(r.height(), available.height()), minimum.height()));
    return moveInto(r, available);
}

std::optional<QRect> placeNewFrame(const QSize &frame, const QRect &opener, bool overOpener, const QRect &area)
{
    if (overOpener)
        return moveInto(centredOver(frame, opener), area);
    const QPoint beside[] = {{opener.right() + 1, opener.top()},
                             {opener.left() - frame.width(), opener.top()},
                             {opener.left(), opener.bottom() + 1},
                             {opener.left(), opener.top() - frame.height()}};
    for (const QPoint &corner : beside) {
        const QRect r = moveInto(QRect(corner, frame), area);
        if (area.contains(r) && !r.intersects(opener))
            return r;
    }
    return std::nullopt;
}

std::optional<std::pair<QRect, QRect>> placePair(const QSize &opener, const QSize &window, const QRect &mainFrame,
                                                 const QRect &area)
{
    const auto group = [&](const QSize &both, const QPoint &second) -> std::pair<QRect, QRect> {
        const QRect r = moveInto(centredOver(both, mainFrame), area);
        return {QRect(r.topLeft(), opener), QRect(r.topLeft() + second, window)};
    };
    const QSize sideBySide(opener.width() + window.width(), std::max(opener.height(), window.height()));
    if (sideBySide.width() <= area.width() && sideBySide.height() <= area.height())
        return group(sideBySide, QPoint(opener.width(), 0));
    const QSize stacked(std::max(opener.width(), window.width()), opener.height() + window.height());
    if (stacked.width() <= area.width() && stacked.height() <= area.height())
        return group(stacked, QPoint(0, opener.height()));
    return std::nullopt;
}

void fitShownWindow(QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !receiver->isWidgetType())
        return;
    auto *window = static_cast<QWidget *>(receiver);
    if (!fits(window))
        return;
    placeFirstShow(window, openerOf(window));
    fitOnScreen(window);
    fitOnceFramed(window, kFrameWaitMs / kFramePollMs);
}
