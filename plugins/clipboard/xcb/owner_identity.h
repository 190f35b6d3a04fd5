// SPDX-License-Identifier: MIT
#pragma once

#include "desktop_entries.h"

#include <QString>
#include <optional>
#include <xcb/xcb.h>

namespace fennory {

// Names the program behind X windows: the X server tells which process made a window's
// connection (the X-Resource extension's client ids), the process's executable gives the
// program, and the desktop entry that starts it gives the name. Only the server and local files
// are asked, so the answer comes at once.
class OwnerIdentity
{
public:
    explicit OwnerIdentity(xcb_connection_t *connection);

    // The desktop file id of the program that made `window`, or its executable's file name when
    // no installed entry starts it; empty when the server does not know the process (a remote
    // client, a server without the extension) or it is gone.
    QString applicationOf(xcb_window_t window);
    // A sentence for the user where some or all copies name no application, else nothing.
    std::optional<QString> problem() const;

private:
    static bool isCompositor(const QString &name);

    xcb_connection_t *m_connection;
    bool m_available = false;
    DesktopEntries m_entries;
};

// The file name of process `pid`'s executable, empty when it cannot be read.
QString executableNameOf(qint64 pid);

} // namespace fennory
