// SPDX-License-Identifier: MIT
#include "window_platform.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QRegularExpression>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

#if QT_CONFIG(xcb)
// The X screen the connection uses by default: the number after the dot in DISPLAY.
static int defaultX11Screen()
{
    static const QRegularExpression screenSuffix(QStringLiteral("\\.(\\d+)$"));
    const QRegularExpressionMatch match = screenSuffix.match(qEnvironmentVariable("DISPLAY"));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> for as long as it runs.
static bool x11CompositorRuns(xcb_connection_t *connection)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(defaultX11Screen());
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}
#endif

// Whether windows can be see-through here. Checked once, at set-up: a compositor that starts
// later finds the window opaque, which is still correct, only plainer.
bool compositorRuns()
{
#if QT_CONFIG(xcb)
    // The interface is there whenever Qt was built with xcb; a connection only on that platform.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        return x11CompositorRuns(x11->connection());
#endif
    // Wayland, macOS and Windows always composite; the headless platforms never do.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The window manager's title bar stands alone: the content starts right below it.
bool windowKeepsToolBar()
{
    return false;
}

// X11 keeps the window manager's decorations: it has no transparent title bar or unified toolbar.
void styleMainWindow(QWidget *)
{
}

// The status-bar item stays; there is no Dock to leave.
void mainWindowHidden()
{
}

// Nothing changes about the application itself while its window shows.
void mainWindowShown()
{
}
