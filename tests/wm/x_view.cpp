/*
 * Reads the window manager's view of the X server over an xcb connection separate from Qt's. Each
 * XView connects in its constructor and disconnects in its destructor, so the usual XView() per
 * query costs one connection. stacking and frame send requests and wait for each reply. xdotool
 * runs the external program and reports success by its exit code.
 */
#include "x_view.h"

#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

XView::XView()
{
    int screen = 0;
    // A null display name takes the display from DISPLAY and fills in its screen number.
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        // On failure m_c stays null and connected() returns false.
        xcb_disconnect(c);
        return;
    }
    m_c = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
}

XView::~XView()
{
    if (m_c)
        xcb_disconnect(m_c);
}

quint32 XView::atom(const char *name) const
{
    // only_if_exists is set, so an atom the server does not know comes back as 0 and is not
    // created.
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 1, quint16(std::strlen(name)), name), nullptr);
    const quint32 a = r ? r->atom : 0;
    std::free(r);
    return a;
}

QList<quint32> XView::cardinals(quint32 window, const char *property) const
{
    QList<quint32> out;
    const quint32 a = atom(property);
    if (!a)
        return out;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        // The value length is in bytes, so it is divided by 4 to count the 32-bit values.
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            out << v[i];
    }
    std::free(r);
    return out;
}

QList<quint32> XView::stacking() const
{
    return cardinals(m_root, "_NET_CLIENT_LIST_STACKING");
}

QRect XView::frame(quint32 window) const
{
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
    xcb_translate_coordinates_reply_t *t =
        xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
    QRect client;
    if (g && t)
        client = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    // Example: client 100,50 800x600 with extents 2, 2, 24, 2 gives 98,26 804x626.
    const QList<quint32> e = cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    // Without the extents the bare client area is returned; if either query failed, a null rect.
    if (client.isNull() || e.size() != 4)
        return client;
    return client.marginsAdded(QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])));
}

bool xdotool(const QStringList &args)
{
    // QProcess::execute returns the exit code, or a negative value when xdotool cannot start or
    // crashes; only 0 counts as success.
    return QProcess::execute("xdotool", args) == 0;
}
