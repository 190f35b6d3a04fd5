// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <memory>

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace fennory {

// The compositor's list of open windows (wlroots compositors' foreign-toplevel protocol), kept
// as far as telling which application is active: the one a copy comes from, since a program
// copies from its focused window. Events arrive in order on the same connection as the
// clipboard's, so at a selection the active window is the one the user copied in.
class ForeignToplevels
{
public:
    // Takes over `manager`; its events are read with the connection's.
    explicit ForeignToplevels(zwlr_foreign_toplevel_manager_v1 *manager);
    ~ForeignToplevels();
    ForeignToplevels(const ForeignToplevels &) = delete;
    ForeignToplevels &operator=(const ForeignToplevels &) = delete;

    // The application id of the active window; empty when none is active or it has no id.
    QString activeApplication() const;

private:
    struct Toplevel
    {
        zwlr_foreign_toplevel_handle_v1 *proxy = nullptr;
        ForeignToplevels *owner = nullptr;
        // What the compositor has announced, and what it has confirmed with `done`.
        QString pendingAppId;
        bool pendingActive = false;
        QString appId;
        bool active = false;
    };

    void add(zwlr_foreign_toplevel_handle_v1 *proxy);
    void remove(Toplevel *toplevel);

    zwlr_foreign_toplevel_manager_v1 *m_manager;
    QList<Toplevel *> m_toplevels;

    friend struct ForeignToplevelListeners;
};

} // namespace fennory
