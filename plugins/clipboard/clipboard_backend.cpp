// SPDX-License-Identifier: MIT
#include "clipboard_backend.h"

#include "core/debug_log.h"
#include "data_control_clipboard.h"
#include "qt_clipboard.h"
#include "wayland_connection.h"
#include "xcb_clipboard.h"
#include "xcb_connection.h"

#include <QCoreApplication>

#include <optional>

namespace fennory {

// Logged as written; the user reads it in their language.
static const char *const kNoClipboardAccess =
    QT_TRANSLATE_NOOP("ClipboardProblems", "this desktop gives background programs no clipboard access");

static std::optional<std::chrono::milliseconds> readDeadlineFromEnvironment()
{
    bool valid = false;
    const int deadline = qEnvironmentVariableIntValue("FENNORY_CLIPBOARD_READ_DEADLINE_MS", &valid);
    if (valid && deadline > 0)
        return std::chrono::milliseconds(deadline);
    return std::nullopt;
}

template<typename Limits>
static Limits limitsFromEnvironment()
{
    Limits limits;
    if (const auto deadline = readDeadlineFromEnvironment())
        limits.readDeadline = *deadline;
    return limits;
}

ClipboardRoute chooseQtPlatform()
{
    ClipboardRoute route;
    route.qtPlatform = ClipboardRoute::QtPlatform::Untouched;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return route;
    route.dataControlOffered = WaylandConnection::compositorOffersDataControl();
    if (*route.dataControlOffered || !XcbConnection::reachable())
        return route;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        route.qtPlatform = ClipboardRoute::QtPlatform::KeptAsUserSet;
        return route;
    }
    // Connecting has started Xwayland where the compositor starts it on demand (GNOME); Qt on
    // xcb keeps the window and the tray on the same display as the clipboard.
    qputenv("QT_QPA_PLATFORM", "xcb");
    route.qtPlatform = ClipboardRoute::QtPlatform::XcbThroughXwayland;
    return route;
}

static const char *qtPlatformClause(ClipboardRoute::QtPlatform choice)
{
    switch (choice) {
    case ClipboardRoute::QtPlatform::XcbThroughXwayland:
        return "; Qt runs on xcb so that the window and tray go through Xwayland as well";
    case ClipboardRoute::QtPlatform::KeptAsUserSet:
        return "; Qt stays on the platform QT_QPA_PLATFORM names";
    case ClipboardRoute::QtPlatform::NotAsked:
    case ClipboardRoute::QtPlatform::Untouched:
        break;
    }
    return "";
}

ClipboardBackend createClipboardBackend(const ClipboardRoute &route)
{
    // Wayland gives the clipboard to background programs only through data-control; where the
    // compositor lacks it, its Xwayland may still (GNOME), which the X11 route covers.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && route.dataControlOffered.value_or(true)) {
        if (auto dataControl = DataControlClipboard::connect(limitsFromEnvironment<DataControlClipboard::Limits>())) {
            qCInfo(lcPlatform) << "clipboard route: Wayland data-control, which the compositor offers";
            return {dataControl, dataControl};
        }
    }
    if (std::shared_ptr<XcbClipboard> x11 = XcbClipboard::connect(limitsFromEnvironment<XcbClipboard::Limits>())) {
        qCInfo(lcPlatform).noquote().nospace()
            << "clipboard route: X11, "
            << (wayland ? "since the Wayland compositor offers no data-control" : "since there is no Wayland display")
            << qtPlatformClause(route.qtPlatform);
        return {x11, x11};
    }
    qCWarning(lcPlatform).noquote() << "clipboard route: Qt, since"
                                    << (wayland ? "the Wayland compositor offers no data-control and no X11 display "
                                                  "is reachable:"
                                                : "no X11 display with XFixes is reachable:")
                                    << kNoClipboardAccess;
    auto qt = std::make_shared<QtClipboard>(QCoreApplication::translate("ClipboardProblems", kNoClipboardAccess));
    return {qt, qt};
}

} // namespace fennory
