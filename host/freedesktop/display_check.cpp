// SPDX-License-Identifier: MIT
#include "display_check.h"

#include "xcb_connection.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static bool waylandReachable()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (!name.startsWith('/'))
        name = qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reached;
}

bool displayReachable()
{
    // Qt tries the platforms in QT_QPA_PLATFORM in order; by default Wayland, then X11.
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "wayland;xcb";
    const QByteArray display = qgetenv("DISPLAY");
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray platform = entry.split(':').constFirst().trimmed();
        if (platform == "xcb") {
            if (fennory::XcbConnection::reachable())
                return true;
        } else if (platform.startsWith("wayland")) {
            if (waylandReachable())
                return true;
        } else if (!platform.isEmpty()) {
            // offscreen, vnc, eglfs and the like need no display server of ours to check.
            return true;
        }
    }
    if (display.isEmpty())
        std::fprintf(stderr, "Fennory: no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it in a graphical session\n");
    else
        std::fprintf(stderr, "Fennory: cannot open the display %s; start it in a graphical session\n",
                     display.constData());
    return false;
}
