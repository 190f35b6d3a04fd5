// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
class QSocketNotifier;

namespace fennory {

class SocketRelay;

// Our own connection to the Wayland compositor, read on the Qt event loop whatever platform
// plugin Qt itself runs on: a socket notifier wakes it when the compositor sent something, and
// what we asked for is flushed before the loop sleeps. Nothing is polled. The compositor's
// socket is drained by a relay of our own, so that a burst is never lost to a busy loop. A compositor that
// goes away is noticed once (onLost, on a later turn of the loop); the connection then stays
// silent until it is deleted.
class WaylandConnection : public QObject
{
    Q_OBJECT
public:
    // Null unless the compositor named by WAYLAND_DISPLAY answers and offers data-control
    // (version 2) and a seat.
    static std::unique_ptr<WaylandConnection> open();
    // Whether open() would succeed, asked without a Qt event loop (before the application object
    // exists): connects, looks at the globals and disconnects.
    static bool compositorOffersDataControl();
    ~WaylandConnection() override;

    wl_display *display() const { return m_display; }
    wl_seat *seat() const { return m_seat; }
    zwlr_data_control_manager_v1 *dataControl() const { return m_dataControl; }
    // The list of open windows where the compositor offers it (wlroots), else null. The caller
    // takes it over.
    zwlr_foreign_toplevel_manager_v1 *takeForeignToplevels() { return std::exchange(m_foreignToplevels, nullptr); }
    bool broken() const { return m_broken; }

    // Sends what was asked so far at once rather than when the loop next sleeps.
    void flush();
    // Handles whatever the compositor has sent so far, without waiting for more: also called
    // by the socket notifier.
    void readEvents();
    // Sends the compositor a request to answer. A compositor that found our side of the socket
    // full has stopped sending to us without a word; it ends the connection on our next request,
    // and the loss is noticed. For after an event that a burst follows.
    void checkHeard();

    std::function<void()> onLost;

private:
    explicit WaylandConnection(wl_display *display, std::unique_ptr<SocketRelay> relay = nullptr);
    bool bindGlobals();
    void watchSocket();
    void lose();

    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    static void onGlobalRemoved(void *data, wl_registry *registry, uint32_t name);

    std::unique_ptr<SocketRelay> m_relay; // outlives the display, which is libwayland's end of it
    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_data_control_manager_v1 *m_dataControl = nullptr;
    zwlr_foreign_toplevel_manager_v1 *m_foreignToplevels = nullptr;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    wl_callback *m_heardCheck = nullptr;
    bool m_broken = false;
};

} // namespace fennory
