// SPDX-License-Identifier: MIT
#include "clipboard_backend.h"

#include "core/debug_log.h"
#include "mac_clipboard.h"

namespace fennory {

// The general pasteboard is the only route here, whatever the route says.
ClipboardBackend createClipboardBackend(const ClipboardRoute &)
{
    auto pasteboard = std::make_shared<MacClipboard>(generalPasteboard(), runLoopTimer(), MacClipboard::Limits{});
    qCInfo(lcPlatform) << "clipboard route: the general pasteboard, polled";
    return {pasteboard, pasteboard};
}

// Qt has one platform here, and there is no compositor to ask.
ClipboardRoute chooseQtPlatform()
{
    ClipboardRoute route;
    route.qtPlatform = ClipboardRoute::QtPlatform::Untouched;
    return route;
}

} // namespace fennory
