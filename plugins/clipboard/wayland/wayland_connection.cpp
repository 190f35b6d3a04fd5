// SPDX-License-Identifier: MIT
#include "wayland_connection.h"

#include "socket_relay.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fennory {

static constexpr uint32_t kDataControlVersion = 2;

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    std::unique_ptr<SocketRelay> relay = SocketRelay::connect();
    if (!relay)
        return nullptr;
    // Taken over by libwayland, which closes it also when it fails.
    wl_display *display = wl_display_connect_to_fd(relay->takeClientEnd());
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display, std::move(relay)));
    if (!connection->bindGlobals())
        return nullptr;
    connection->watchSocket();
    return connection;
}

bool WaylandConnection::compositorOffersDataControl()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    const std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    return connection->bindGlobals();
}

WaylandConnection::WaylandConnection(wl_display *display, std::unique_ptr<SocketRelay> relay)
    : m_relay(std::move(relay))
    , m_display(display)
{
}

WaylandConnection::~WaylandConnection()
{
    if (m_heardCheck)
        wl_callback_destroy(m_heardCheck);
    if (m_dataControl)
        zwlr_data_control_manager_v1_destroy(m_dataControl);
    if (m_foreignToplevels)
        zwlr_foreign_toplevel_manager_v1_destroy(m_foreignToplevels);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *self = static_cast<WaylandConnection *>(data);
    if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 && version >= kDataControlVersion
        && !self->m_dataControl) {
        self->m_dataControl = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, kDataControlVersion));
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0
               && !self->m_foreignToplevels) {
        self->m_foreignToplevels = static_cast<zwlr_foreign_toplevel_manager_v1 *>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min<uint32_t>(version, 3)));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
        // The first seat is the user's: a desktop session has one.
        self->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void WaylandConnection::onGlobalRemoved(void *, wl_registry *, uint32_t) { }

bool WaylandConnection::bindGlobals()
{
    static const wl_registry_listener listener{&WaylandConnection::onGlobal, &WaylandConnection::onGlobalRemoved};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    // One round trip at start, to a compositor that is already answering us.
    return wl_display_roundtrip(m_display) >= 0 && m_dataControl && m_seat;
}

void WaylandConnection::watchSocket()
{
    m_readNotifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &WaylandConnection::readEvents);
    m_writeNotifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &WaylandConnection::flush);
    connect(QThread::currentThread()->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            &WaylandConnection::flush);
}

void WaylandConnection::readEvents()
{
    if (m_broken)
        return;
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0)
            return lose();
    }
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
        return lose();
    flush();
}

void WaylandConnection::flush()
{
    if (m_broken)
        return;
    if (wl_display_flush(m_display) >= 0) {
        m_writeNotifier->setEnabled(false);
    } else if (errno == EAGAIN) {
        // The socket is full: the rest goes out when the compositor has read some.
        m_writeNotifier->setEnabled(true);
    } else {
        lose();
    }
}

void WaylandConnection::checkHeard()
{
    if (m_broken)
        return;
    static const wl_callback_listener answered{[](void *data, wl_callback *callback, uint32_t) {
        wl_callback_destroy(callback);
        static_cast<WaylandConnection *>(data)->m_heardCheck = nullptr;
    }};
    // A check still pending is replaced: the newer one is what the compositor must answer.
    if (m_heardCheck)
        wl_callback_destroy(m_heardCheck);
    m_heardCheck = wl_display_sync(m_display);
    wl_callback_add_listener(m_heardCheck, &answered, this);
    flush();
}

void WaylandConnection::lose()
{
    if (m_broken)
        return;
    m_broken = true;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    // The owner deletes us in its handler: not from inside our own callbacks.
    QMetaObject::invokeMethod(
        this, [this] { if (onLost) onLost(); }, Qt::QueuedConnection);
}

} // namespace fennory
