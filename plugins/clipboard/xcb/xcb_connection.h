// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <coroutine>
#include <cstdlib>
#include <functional>
#include <span>
#include <memory>

class QSocketNotifier;

namespace fennory {

struct FreeDeleter
{
    void operator()(void *pointer) const { std::free(pointer); }
};
// Replies and events as xcb hands them out: allocated with malloc, ours to free.
template<typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

inline quint8 eventType(const xcb_generic_event_t &event)
{
    return event.response_type & 0x7f;
}

// One operation on the connection that waits for other clients (a read of the clipboard, an
// acquisition): its waits end together when it runs out of time or is given up.
class WaitScope
{
public:
    explicit WaitScope(QDeadlineTimer deadline)
        : deadline(deadline)
    {
    }
    QDeadlineTimer deadline;
    bool givenUp = false;

    bool ended() const { return givenUp || deadline.hasExpired(); }
};

class XcbConnection;

// `EventWait wait(connection, matches, scope); co_await wait.event();` gives the next event
// that `matches` accepts, or null when the scope ended first. Events nobody waits for go to the
// connection's handler.
class EventWait
{
public:
    using Predicate = std::function<bool(const xcb_generic_event_t &)>;
    EventWait(XcbConnection &connection, Predicate matches, WaitScope &scope);
    EventWait(const EventWait &) = delete;
    EventWait &operator=(const EventWait &) = delete;
    ~EventWait();

    // The awaitable; the wait itself stays where it is, since the connection knows its address.
    struct Awaiter
    {
        EventWait *wait;
        bool await_ready() const { return wait->m_scope.ended(); }
        void await_suspend(std::coroutine_handle<> handle) { wait->suspend(handle); }
        XcbEvent await_resume() { return std::move(wait->m_event); }
    };
    Awaiter event() { return {this}; }

private:
    friend class XcbConnection;
    void suspend(std::coroutine_handle<> handle);
    void finish(XcbEvent event);

    XcbConnection &m_connection;
    Predicate m_matches;
    WaitScope &m_scope;
    std::coroutine_handle<> m_handle;
    XcbEvent m_event;
    QTimer m_deadline;
};

// Our own connection to the X server, read on the Qt event loop: a socket notifier wakes it
// when the server sent something, and whatever xcb queued while waiting for a reply is handled
// before the loop sleeps. Nothing is polled. Requests to the server itself (atoms, properties,
// owners) are answered at once; what other clients must answer is awaited, never waited for.
class XcbConnection : public QObject
{
    Q_OBJECT
public:
    // Null when no X server can be reached.
    static std::unique_ptr<XcbConnection> open();
    // Whether the X server DISPLAY names answers; connects and lets go at once.
    static bool reachable();
    ~XcbConnection() override;

    xcb_connection_t *raw() const { return m_connection; }
    // An unmapped window of ours that receives selections and reports its property changes.
    xcb_window_t window() const { return m_window; }
    xcb_atom_t atom(const QByteArray &name);
    // Interns `names` in one round trip, so that later look-ups cost nothing.
    void internAtoms(const QList<QByteArray> &names);
    // The names of `atoms`, those not known yet asked in one round trip; empty for an atom the
    // server does not know.
    QList<QByteArray> atomNames(std::span<const xcb_atom_t> atoms);
    // The largest property value one request can carry, in bytes.
    quint32 maximumRequestBytes() const;
    bool broken() const { return m_broken; }
    // Returns once the server has handled every request sent so far.
    void sync();
    // After waiting for a reply: the events that came with it wait in xcb's queue, where the
    // socket notifier cannot see them, until a later turn of the loop hands them on.
    void dispatchQueuedLater();

    // Ends every wait in `scope` now.
    void giveUp(WaitScope &scope);

    // Handles events, without the Qt event loop, until `done` accepts one or `deadline` passes:
    // for the last moments of the process, when the loop has stopped.
    bool pumpUntil(const EventWait::Predicate &done, QDeadlineTimer deadline);

    // Every event no wait took.
    std::function<void(const xcb_generic_event_t &)> onEvent;

private:
    friend class EventWait;
    explicit XcbConnection(xcb_connection_t *connection);
    void readEvents();
    void dispatchQueued();
    // Hands events on from `next` (the socket, or only xcb's queue) for one turn of the loop at most.
    void dispatchForATurn(xcb_generic_event_t *(*next)(xcb_connection_t *));
    void dispatch(XcbEvent event);
    void checkConnection();

    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_NONE;
    QSocketNotifier *m_notifier = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<xcb_atom_t, QByteArray> m_names;
    QList<EventWait *> m_waits;
    bool m_broken = false;
};

} // namespace fennory
