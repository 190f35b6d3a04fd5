// SPDX-License-Identifier: MIT
#include "clipboard_backend.h"

#include "core/debug_log.h"
#include "mac_clipboard.h"

namespace fennory {

ClipboardBackend createClipboardBackend()
{
    auto pasteboard = std::make_shared<MacClipboard>(generalPasteboard(), runLoopTimer(), MacClipboard::Limits{});
    qCInfo(lcPlatform) << "clipboard route: the general pasteboard, polled";
    return {pasteboard, pasteboard};
}

// Qt has one platform here.
void chooseQtPlatform()
{
}

} // namespace fennory
