// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"

#include <memory>
#include <optional>

namespace fennory {

// One object follows, reads and writes the clipboard: reports and reads must agree on which
// ownership is the latest.
struct ClipboardBackend
{
    std::shared_ptr<ClipboardWatcher> watcher;
    std::shared_ptr<RichClipboard> clipboard;
};

// What was found out before the application object existed: the compositor's answer on
// data-control, asked once, and what was done to Qt's platform. The default is a route nobody
// chose beforehand (Qt's platform left as it is, the compositor not asked yet).
struct ClipboardRoute
{
    enum class QtPlatform { NotAsked, Untouched, XcbThroughXwayland, KeptAsUserSet };
    QtPlatform qtPlatform = QtPlatform::NotAsked;
    std::optional<bool> dataControlOffered; // unknown when the compositor was not asked
};

// Before the application object exists: where the Wayland compositor offers no data-control but
// an X11 display is reachable (GNOME's Xwayland), Qt is to run on xcb, unless QT_QPA_PLATFORM
// already names a platform. The route it gives is the one createClipboardBackend() takes.
ClipboardRoute chooseQtPlatform();

// Wayland data-control on our own connection where the compositor offers it, else the X11
// clipboard on our own connection where an X server can be reached, otherwise Qt's clipboard.
// The route line says which and why. FENNORY_CLIPBOARD_READ_DEADLINE_MS overrides how long one
// read may take (5000).
ClipboardBackend createClipboardBackend(const ClipboardRoute &route = {});

} // namespace fennory
