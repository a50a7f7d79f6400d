#pragma once
#include <QMargins>
#include <QRect>

class QEvent;
class QObject;

// A window's frame placed in a screen's available area: no larger than the
// area (nor smaller than minimum), then moved so that as much of it as fits,
// the title bar first, is on the screen.
QRect fitFrame(const QRect &frame, const QSize &minimum, const QRect &available);

// Called by the application object after each event: a window that is being
// shown is sized and moved to fit its screen with its frame, the frame guessed
// from another framed window; once the window manager has framed and shown it,
// it is fitted again with its own frame.
void fitShownWindow(QObject *receiver, const QEvent *event);
