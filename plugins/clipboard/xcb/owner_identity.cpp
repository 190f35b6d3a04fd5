// SPDX-License-Identifier: MIT
#include "owner_identity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdlib>
#include <xcb/res.h>

namespace fennory {

OwnerIdentity::OwnerIdentity(xcb_connection_t *connection)
    : m_connection(connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_res_id);
    m_available = extension && extension->present;
}

QString executableNameOf(qint64 pid)
{
    if (pid <= 0)
        return {};
    const QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return QFileInfo(target).fileName();
}

QString OwnerIdentity::applicationOf(xcb_window_t window)
{
    if (!m_available || window == XCB_NONE)
        return {};
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_res_query_client_ids_reply_t *reply
        = xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &spec), nullptr);
    if (!reply)
        return {};
    qint64 pid = 0;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem; xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && ids.data->length >= 1) {
            pid = *xcb_res_client_id_value_value(ids.data);
            break;
        }
    }
    std::free(reply);
    const QString name = executableNameOf(pid);
    // Through Xwayland, a copy made in a native Wayland program reaches X11 as the compositor's
    // own (Mutter's bridge window belongs to the mutter or gnome-shell process): it names no
    // application.
    if (isCompositor(name))
        return {};
    const QString entry = m_entries.entryFor(name);
    return entry.isEmpty() ? name : entry;
}

bool OwnerIdentity::isCompositor(const QString &name)
{
    static const QStringList compositors{QStringLiteral("gnome-shell"), QStringLiteral("mutter"),
                                         QStringLiteral("kwin_wayland"), QStringLiteral("Xwayland")};
    return compositors.contains(name);
}

std::optional<QString> OwnerIdentity::problem() const
{
    if (!m_available)
        return QCoreApplication::translate(
            "ClipboardProblems", "This X server does not tell which application copied, so no copy can be left alone.");
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return QCoreApplication::translate("ClipboardProblems",
                                           "Only X11 programs can be told apart here: copies from Wayland programs "
                                           "are never left alone.");
    return std::nullopt;
}

} // namespace fennory
