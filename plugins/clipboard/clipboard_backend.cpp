// SPDX-License-Identifier: MIT
#include "clipboard/clipboard_backend.h"

#include "clipboard/qt_clipboard.h"
#include "clipboard/xcb_clipboard.h"
#include "core/debug_log.h"

namespace fennory {

static XcbClipboard::Limits limitsFromEnvironment()
{
    XcbClipboard::Limits limits;
    bool valid = false;
    const int deadline = qEnvironmentVariableIntValue("FENNORY_CLIPBOARD_READ_DEADLINE_MS", &valid);
    if (valid && deadline > 0)
        limits.readDeadline = std::chrono::milliseconds(deadline);
    return limits;
}

ClipboardBackend createClipboardBackend()
{
    if (std::shared_ptr<XcbClipboard> x11 = XcbClipboard::connect(limitsFromEnvironment()))
        return {x11, x11};
    qCWarning(lcPlatform) << "no X11 display with XFixes; following the clipboard through Qt, where a slow "
                             "clipboard owner can hold Fennory up";
    auto qt = std::make_shared<QtClipboard>();
    return {qt, qt};
}

} // namespace fennory
