// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"

#include <memory>

namespace fennory {

// One object follows, reads and writes the clipboard: reports and reads must agree on which
// ownership is the latest.
struct ClipboardBackend
{
    std::shared_ptr<ClipboardWatcher> watcher;
    std::shared_ptr<RichClipboard> clipboard;
};

// Wayland data-control on our own connection where the compositor offers it, else the X11
// clipboard on our own connection where an X server can be reached, otherwise Qt's clipboard.
// FENNORY_CLIPBOARD_READ_DEADLINE_MS overrides how long one read may take (5000).
ClipboardBackend createClipboardBackend();

// Before the application object exists: where the Wayland compositor offers no data-control but
// an X11 display is reachable (GNOME's Xwayland), Qt is to run on xcb, unless QT_QPA_PLATFORM
// already names a platform. The route line says what was chosen.
void chooseQtPlatform();

} // namespace fennory
