#pragma once
#include <QMargins>
#include <QRect>

#include <optional>

class QEvent;
class QObject;

// A window's frame placed in a screen's available area: no larger than the
// area (nor smaller than minimum), then moved so that as much of it as fits,
// the title bar first, is on the screen.
QRect fitFrame(const QRect &frame, const QSize &minimum, const QRect &available);

// A frame moved, not resized, into the area: left and top edges win.
QRect moveInto(const QRect &frame, const QRect &area);

// Where a window without a place of its own opens, in the area below the main
// window's menu bar: centred over the window that opened it when that is the main
// window, otherwise beside the opener; none when nothing beside it is free.
std::optional<QRect> placeNewFrame(const QSize &frame, const QRect &opener, bool overOpener, const QRect &area);

// Two windows opened together, the opener first, laid out side by side (or one
// above the other) over the main window's frame; none when they do not fit.
std::optional<std::pair<QRect, QRect>> placePair(const QSize &opener, const QSize &window, const QRect &mainFrame,
                                                 const QRect &area);

// Called by the application object after each event: a window that is being
// shown is sized and moved to fit its screen with its frame, the frame guessed
// from another framed window; once the window manager has framed and shown it,
// it is fitted again with its own frame. A window shown for the first time
// without a place of its own is first placed by the window that opened it.
void fitShownWindow(QObject *receiver, const QEvent *event);
