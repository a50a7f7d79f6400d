// The X server as the window manager shows it, read through the test's own
// connection, and the user's mouse and keys through xdotool.
#pragma once
#include <QList>
#include <QMargins>
#include <QRect>
#include <QStringList>

struct xcb_connection_t;

class XView
{
public:
    XView();
    ~XView();
    XView(const XView &) = delete;
    XView &operator=(const XView &) = delete;
    bool connected() const { return m_c != nullptr; }

    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<quint32> stacking() const;
    // The window with the window manager's frame (_NET_FRAME_EXTENTS) on the screen.
    QRect frame(quint32 window) const;

private:
    quint32 atom(const char *name) const;
    QList<quint32> cardinals(quint32 window, const char *property) const;

    xcb_connection_t *m_c = nullptr;
    quint32 m_root = 0;
};

// Runs xdotool with the arguments and waits for it.
bool xdotool(const QStringList &args);
