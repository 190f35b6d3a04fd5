// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>
#include <xcb/xcb.h>

namespace fennory {

// Names the program behind X windows: the X server tells which process made a window's
// connection (the X-Resource extension's client ids), and the process's executable gives the
// name. Only the server is asked, so the answer comes at once.
class OwnerIdentity
{
public:
    explicit OwnerIdentity(xcb_connection_t *connection);

    // The executable's file name of the program that made `window`; empty when the server does
    // not know the process (a remote client, a server without the extension) or it is gone.
    QString applicationOf(xcb_window_t window) const;
    // A sentence for the user where some or all copies name no application, else nothing.
    std::optional<QString> problem() const;

private:
    static bool isCompositor(const QString &name);

    xcb_connection_t *m_connection;
    bool m_available = false;
};

// The file name of process `pid`'s executable, empty when it cannot be read.
QString executableNameOf(qint64 pid);

} // namespace fennory
