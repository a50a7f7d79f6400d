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
// A window manager's border or title bar is never wider.
constexpr int kLargestFrameSide = 100;

// The window manager's frame as the window system reports it now (the
// widget's own frame geometry can lag behind it); null until it is framed.
// While the window is being framed the report can mix the frame with a size
// the window had a moment before (negative or window-sized margins): that
// counts as not framed yet.
QMargins frameOf(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    for (const int side : {m.left(), m.top(), m.right(), m.bottom()})
        if (side < 0 || side > kLargestFrameSide)
            return {};
    return m;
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

// A window's frame as it is or will be once framed.
struct Framed
{
    QMargins margins;
    QRect frame;
};

Framed framed(const QWidget *window)
{
    const QMargins own = frameOf(window);
    const QMargins m = own.isNull() ? frameEstimate(window) : own;
    const QRect inner = window->geometry();
    return {m, QRect(inner.topLeft() - QPoint(m.left(), m.top()), inner.size().grownBy(m))};
}

// Puts the frame's corner at `corner` by placing the contents, which Qt
// positions the same way before and after the window is framed.
void moveFrame(QWidget *window, const QPoint &corner, const QMargins &m)
{
    window->setGeometry(QRect(corner + QPoint(m.left(), m.top()), window->size()));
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
        moveFrame(window, fitted.topLeft(), f.margins);
}

// Where this placement left a window; it keeps its place once the user moves it.
const char *const kPlacedAt = "kjzPlacedAt";
// Where the placed window's frame goes, until the window manager framed it.
const char *const kPlacedFrame = "kjzPlacedFrame";

void placeFrame(QWidget *window, const QRect &frame)
{
    moveFrame(window, frame.topLeft(), framed(window).margins);
    window->setProperty(kPlacedAt, window->geometry().topLeft());
    window->setProperty(kPlacedFrame, frame.topLeft());
}

// A window manager may map a window at a place of its own choosing, though
// it was given one: the window goes where it was placed once it is framed.
void keepPlace(QWidget *window)
{
    const QVariant at = window->property(kPlacedFrame);
    if (!at.isValid())
        return;
    window->setProperty(kPlacedFrame, QVariant());
    const Framed f = framed(window);
    if (f.frame.topLeft() == at.toPoint())
        return;
    moveFrame(window, at.toPoint(), f.margins);
    window->setProperty(kPlacedAt, window->geometry().topLeft());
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
    if (main && opener->property(kPlacedAt).toPoint() == opener->geometry().topLeft())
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
        if (!frameOf(window).isNull()) {
            keepPlace(window);
            fitOnScreen(window);
        }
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
