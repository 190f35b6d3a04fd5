// SPDX-License-Identifier: MIT
#include "clipboard_backend.h"

#include "core/debug_log.h"
#include "data_control_clipboard.h"
#include "qt_clipboard.h"
#include "xcb_clipboard.h"

namespace fennory {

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

ClipboardBackend createClipboardBackend()
{
    // Wayland gives the clipboard to background programs only through data-control; where the
    // compositor lacks it, its Xwayland may still (GNOME), which the X11 route covers.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland) {
        if (auto dataControl = DataControlClipboard::connect(limitsFromEnvironment<DataControlClipboard::Limits>())) {
            qCInfo(lcPlatform) << "clipboard route: Wayland data-control, which the compositor offers";
            return {dataControl, dataControl};
        }
    }
    if (std::shared_ptr<XcbClipboard> x11 = XcbClipboard::connect(limitsFromEnvironment<XcbClipboard::Limits>())) {
        qCInfo(lcPlatform).noquote() << "clipboard route: X11,"
                                     << (wayland ? "since the Wayland compositor offers no data-control"
                                                 : "since there is no Wayland display");
        return {x11, x11};
    }
    qCWarning(lcPlatform).noquote() << "clipboard route: Qt, since"
                                    << (wayland ? "the Wayland compositor offers no data-control and no X11 display "
                                                  "is reachable:"
                                                : "no X11 display with XFixes is reachable:")
                                    << "this desktop gives background programs no clipboard access";
    auto qt = std::make_shared<QtClipboard>();
    return {qt, qt};
}

} // namespace fennory
