// SPDX-License-Identifier: MIT
#include "xcb_connection.h"

#include "core/debug_log.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>

#include <poll.h>

#include <algorithm>

namespace fennory {

EventWait::EventWait(XcbConnection &connection, Predicate matches, WaitScope &scope)
    : m_connection(connection)
    , m_matches(std::move(matches))
    , m_scope(scope)
{
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, [this] { finish(nullptr); });
}

EventWait::~EventWait()
{
    m_connection.m_waits.removeOne(this);
}

void EventWait::suspend(std::coroutine_handle<> handle)
{
    m_handle = handle;
    m_connection.m_waits.append(this);
    if (!m_scope.deadline.isForever())
        m_deadline.start(std::max<qint64>(0, m_scope.deadline.remainingTime()));
    xcb_flush(m_connection.raw());
}

void EventWait::finish(XcbEvent event)
{
    m_connection.m_waits.removeOne(this);
    m_deadline.stop();
    m_event = std::move(event);
    std::exchange(m_handle, nullptr).resume();
}

std::unique_ptr<XcbConnection> XcbConnection::open()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection));
}

bool XcbConnection::reachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reached;
}

XcbConnection::XcbConnection(xcb_connection_t *connection)
    : m_connection(connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XcbConnection::readEvents);
    // A reply waited for may have brought events along; xcb keeps them in its queue, where the
    // socket notifier cannot see them.
    connect(QThread::currentThread()->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            &XcbConnection::dispatchQueued);
}

XcbConnection::~XcbConnection()
{
    // Whoever waits should have ended its waits by now (the clipboard gives up its reads); one
    // left over is never resumed, and its deadline must not fire on a connection that is gone.
    while (!m_waits.isEmpty()) {
        EventWait *wait = m_waits.takeFirst();
        wait->m_deadline.stop();
        wait->m_handle = nullptr;
    }
    xcb_disconnect(m_connection);
}

xcb_atom_t XcbConnection::atom(const QByteArray &name)
{
    if (const auto known = m_atoms.constFind(name); known != m_atoms.constEnd())
        return *known;
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    if (atom != XCB_NONE) {
        m_atoms.insert(name, atom);
        m_names.insert(atom, name);
    }
    return atom;
}

void XcbConnection::internAtoms(const QList<QByteArray> &names)
{
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const QByteArray &name : names)
        cookies.append(xcb_intern_atom(m_connection, 0, name.size(), name.constData()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        if (reply && reply->atom != XCB_NONE) {
            m_atoms.insert(names[i], reply->atom);
            m_names.insert(reply->atom, names[i]);
        }
    }
}

QList<QByteArray> XcbConnection::atomNames(std::span<const xcb_atom_t> atoms)
{
    QList<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
    for (const xcb_atom_t atom : atoms) {
        if (atom != XCB_NONE && !m_names.contains(atom)
            && std::none_of(asked.cbegin(), asked.cend(), [&](const auto &pending) { return pending.first == atom; }))
            asked.append({atom, xcb_get_atom_name(m_connection, atom)});
    }
    for (const auto &[atom, cookie] : std::as_const(asked)) {
        XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (!reply)
            continue;
        const QByteArray name(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        m_names.insert(atom, name);
        m_atoms.insert(name, atom);
    }
    QList<QByteArray> names;
    names.reserve(atoms.size());
    for (const xcb_atom_t atom : atoms)
        names.append(m_names.value(atom));
    return names;
}

void XcbConnection::sync()
{
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    dispatchQueuedLater();
}

void XcbConnection::dispatchQueuedLater()
{
    QMetaObject::invokeMethod(this, &XcbConnection::dispatchQueued, Qt::QueuedConnection);
}

quint32 XcbConnection::maximumRequestBytes() const
{
    return xcb_get_maximum_request_length(m_connection) * 4;
}

void XcbConnection::giveUp(WaitScope &scope)
{
    scope.givenUp = true;
    for (;;) {
        const auto wait = std::find_if(m_waits.begin(), m_waits.end(), [&](EventWait *w) { return &w->m_scope == &scope; });
        if (wait == m_waits.end())
            return;
        (*wait)->finish(nullptr);
    }
}

// How long one turn of the loop may spend handling events. A large copy's INCR pieces come as
// fast as we ask for them, each asked for while handling the last: without a bound, the whole
// copy would come in within one turn (64 MiB held the loop for 35 ms).
static constexpr qint64 kTurnNanoseconds = 4'000'000;

void XcbConnection::readEvents()
{
    dispatchForATurn(xcb_poll_for_event);
    checkConnection();
    xcb_flush(m_connection);
}

void XcbConnection::dispatchQueued()
{
    dispatchForATurn(xcb_poll_for_queued_event);
    xcb_flush(m_connection);
}

void XcbConnection::dispatchForATurn(xcb_generic_event_t *(*next)(xcb_connection_t *))
{
    QElapsedTimer turn;
    turn.start();
    while (XcbEvent event{next(m_connection)}) {
        dispatch(std::move(event));
        if (turn.nsecsElapsed() > kTurnNanoseconds) {
            // The rest, in xcb's queue or still in the socket, on a later turn.
            dispatchQueuedLater();
            return;
        }
    }
}

void XcbConnection::dispatch(XcbEvent event)
{
    for (EventWait *wait : std::as_const(m_waits)) {
        if (wait->m_matches(*event)) {
            wait->finish(std::move(event));
            return;
        }
    }
    if (onEvent)
        onEvent(*event);
}

void XcbConnection::checkConnection()
{
    if (m_broken || !xcb_connection_has_error(m_connection))
        return;
    m_broken = true;
    m_notifier->setEnabled(false);
    qCWarning(lcPlatform) << "lost the connection to the X server; the clipboard is no longer followed";
    while (!m_waits.isEmpty())
        m_waits.first()->finish(nullptr);
}

bool XcbConnection::pumpUntil(const EventWait::Predicate &done, QDeadlineTimer deadline)
{
    xcb_flush(m_connection);
    while (!m_broken) {
        while (XcbEvent event{xcb_poll_for_event(m_connection)}) {
            if (done(*event))
                return true;
            dispatch(std::move(event));
        }
        checkConnection();
        xcb_flush(m_connection);
        if (deadline.hasExpired())
            return false;
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&descriptor, 1, int(std::min<qint64>(deadline.remainingTime(), 1000)));
    }
    return false;
}

} // namespace fennory
