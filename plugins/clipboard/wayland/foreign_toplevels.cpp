// SPDX-License-Identifier: MIT
#include "foreign_toplevels.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

namespace fennory {

struct ForeignToplevelListeners
{
    static const zwlr_foreign_toplevel_manager_v1_listener manager;
    static const zwlr_foreign_toplevel_handle_v1_listener toplevel;

    using Toplevel = ForeignToplevels::Toplevel;
    static Toplevel *of(void *data) { return static_cast<Toplevel *>(data); }
};

const zwlr_foreign_toplevel_manager_v1_listener ForeignToplevelListeners::manager = {
    .toplevel = [](void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *proxy) {
        static_cast<ForeignToplevels *>(data)->add(proxy);
    },
    // The compositor is done with the list: what is known stays, nothing more comes.
    .finished = [](void *, zwlr_foreign_toplevel_manager_v1 *) {},
};

const zwlr_foreign_toplevel_handle_v1_listener ForeignToplevelListeners::toplevel = {
    .title = [](void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {},
    .app_id = [](void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId) {
        of(data)->pendingAppId = QString::fromUtf8(appId);
    },
    .output_enter = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
    .output_leave = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
    .state = [](void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states) {
        bool active = false;
        const auto *state = static_cast<const uint32_t *>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            active = active || state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        of(data)->pendingActive = active;
    },
    .done = [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
        Toplevel *toplevel = of(data);
        toplevel->appId = toplevel->pendingAppId;
        toplevel->active = toplevel->pendingActive;
    },
    .closed = [](void *data, zwlr_foreign_toplevel_handle_v1 *) { of(data)->owner->remove(of(data)); },
    .parent = [](void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {},
};

ForeignToplevels::ForeignToplevels(zwlr_foreign_toplevel_manager_v1 *manager)
    : m_manager(manager)
{
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &ForeignToplevelListeners::manager, this);
}

ForeignToplevels::~ForeignToplevels()
{
    for (Toplevel *toplevel : std::as_const(m_toplevels)) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->proxy);
        delete toplevel;
    }
    zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

void ForeignToplevels::add(zwlr_foreign_toplevel_handle_v1 *proxy)
{
    auto *toplevel = new Toplevel;
    toplevel->proxy = proxy;
    toplevel->owner = this;
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &ForeignToplevelListeners::toplevel, toplevel);
    m_toplevels.append(toplevel);
}

void ForeignToplevels::remove(Toplevel *toplevel)
{
    m_toplevels.removeOne(toplevel);
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel->proxy);
    delete toplevel;
}

QString ForeignToplevels::activeApplication() const
{
    for (const Toplevel *toplevel : m_toplevels) {
        if (toplevel->active)
            return toplevel->appId;
    }
    return {};
}

} // namespace fennory
