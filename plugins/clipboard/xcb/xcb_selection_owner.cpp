// SPDX-License-Identifier: MIT
#include "xcb_selection_owner.h"

#include "core/debug_log.h"
#include "core/large_text.h"

#include <QString>

namespace fennory {

// How long a requestor may take to ask for the next piece of an INCR transfer.
static constexpr std::chrono::milliseconds kTransferPatience{5000};
// How long the server may take to report the property change that gives us its time.
static constexpr std::chrono::milliseconds kServerTimePatience{2000};
// What one requestor may ask of us: a MULTIPLE request converts at most this many pairs (a
// toolkit asks for a handful), and INCR transfers under way are capped per requestor and in all.
// Everything beyond is refused, so a hostile requestor costs little.
static constexpr int kMultiplePairs = 16;
static constexpr qsizetype kTransfersPerRequestor = 4;
static constexpr qsizetype kTransfers = 32;

XcbSelectionOwner::XcbSelectionOwner(XcbConnection &connection)
    : m_connection(connection)
    // Well below the request limit, which also has to carry the request's own fields.
    , m_pieceBytes(std::min<quint32>(connection.maximumRequestBytes() / 4, 1u << 20))
{
    connection.internAtoms({"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "ATOM_PAIR", "INCR", "UTF8_STRING",
                            "text/plain;charset=utf-8", "text/plain", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "FENNORY_SAVE_TARGETS", "FENNORY_TIMESTAMP"});
    m_stalledTransfers.setSingleShot(true);
    QObject::connect(&m_stalledTransfers, &QTimer::timeout, [this] { dropStalledTransfers(); });
}

QCoro::Task<std::optional<xcb_timestamp_t>> XcbSelectionOwner::serverTime()
{
    XcbConnection &x = m_connection;
    // Appending nothing changes nothing, but the server still reports the change with its time.
    const xcb_atom_t stamp = x.atom("FENNORY_TIMESTAMP");
    xcb_change_property(x.raw(), XCB_PROP_MODE_APPEND, x.window(), stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    WaitScope scope{QDeadlineTimer(kServerTimePatience)};
    EventWait wait(
        x,
        [&](const xcb_generic_event_t &event) {
            return eventType(event) == XCB_PROPERTY_NOTIFY
                && reinterpret_cast<const xcb_property_notify_event_t &>(event).window == x.window()
                && reinterpret_cast<const xcb_property_notify_event_t &>(event).atom == stamp;
        },
        scope);
    const XcbEvent change = co_await wait.event();
    if (!change)
        co_return std::nullopt;
    co_return reinterpret_cast<const xcb_property_notify_event_t &>(*change).time;
}

bool XcbSelectionOwner::own(QByteArray text, QList<ClipboardFormat> formats, xcb_timestamp_t since)
{
    XcbConnection &x = m_connection;
    QList<QByteArray> names;
    for (const ClipboardFormat &format : std::as_const(formats))
        names << format.type << format.x11Type;
    names.removeAll(QByteArray());
    x.internAtoms(names);
    QList<ServedFormat> served;
    for (ClipboardFormat &format : formats) {
        const xcb_atom_t target = x.atom(format.type);
        if (target == XCB_NONE)
            continue;
        const xcb_atom_t type = format.x11Type.isEmpty() ? target : x.atom(format.x11Type);
        served.append({target, type, std::move(format.data)});
    }
    const xcb_atom_t clipboard = x.atom("CLIPBOARD");
    xcb_set_selection_owner(x.raw(), x.window(), clipboard, since);
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.raw(), xcb_get_selection_owner(x.raw(), clipboard), nullptr));
    // Our own ownership's report among them.
    x.dispatchQueuedLater();
    if (!owner || owner->owner != x.window()) {
        qCWarning(lcPlatform) << "another program took the clipboard first; the clipboard was not written";
        return false;
    }
    releaseApart(std::move(m_text));
    m_text = text.isNull() ? QByteArray("") : std::move(text);
    m_latin1.reset();
    m_formats = std::move(served);
    m_ownedSince = since;
    return true;
}

bool XcbSelectionOwner::handleEvent(const xcb_generic_event_t &event)
{
    XcbConnection &x = m_connection;
    switch (eventType(event)) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t &>(event));
        return true;
    case XCB_SELECTION_CLEAR:
        if (reinterpret_cast<const xcb_selection_clear_event_t &>(event).selection != x.atom("CLIPBOARD"))
            return false;
        // Someone else's copy now: ours is no longer needed, except by transfers under way.
        releaseApart(std::move(m_text));
        m_text = QByteArray();
        m_latin1.reset();
        m_formats.clear();
        return true;
    case XCB_PROPERTY_NOTIFY: {
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notify.window == x.window())
            return false;
        continueTransfer(notify);
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window;
        for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
            if (m_transfers[i].requestor == gone)
                m_transfers.removeAt(i);
        }
        return true;
    }
    default:
        return false;
    }
}

void XcbSelectionOwner::answer(const xcb_selection_request_event_t &request)
{
    XcbConnection &x = m_connection;
    // Requestors from before ICCCM 2 leave the property None and mean the target's name.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    const bool current = owns() && request.selection == x.atom("CLIPBOARD") && request.owner == x.window()
        && (request.time == XCB_CURRENT_TIME || request.time >= m_ownedSince);
    bool converted = false;
    if (current && request.target == x.atom("MULTIPLE"))
        converted = request.property != XCB_NONE && convertMultiple(request.requestor, property);
    else if (current)
        converted = convert(request.requestor, request.target, property);

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = converted ? property : XCB_NONE;
    xcb_send_event(x.raw(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(x.raw());
}

QByteArrayView XcbSelectionOwner::Value::piece(qsizetype offset, qsizetype length) const
{
    if (latin1)
        return latin1->piece(offset, length);
    return QByteArrayView(utf8).sliced(offset, std::min(length, utf8.size() - offset));
}

std::optional<XcbSelectionOwner::Value> XcbSelectionOwner::valueFor(xcb_atom_t target)
{
    XcbConnection &x = m_connection;
    if (target == x.atom("UTF8_STRING") || target == x.atom("text/plain;charset=utf-8") || target == x.atom("text/plain"))
        return Value{m_text, nullptr};
    if (target == XCB_ATOM_STRING) {
        // One per ownership, shared by every transfer of it; rendered as its pieces are asked for.
        if (!m_latin1)
            m_latin1 = std::make_shared<Latin1Rendering>(m_text);
        return Value{QByteArray(), m_latin1};
    }
    for (const ServedFormat &format : std::as_const(m_formats)) {
        if (format.target == target)
            return Value{format.data, nullptr, format.type};
    }
    return std::nullopt;
}

bool XcbSelectionOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    XcbConnection &x = m_connection;
    if (target == x.atom("TARGETS")) {
        QList<xcb_atom_t> targets{x.atom("TARGETS"), x.atom("TIMESTAMP"), x.atom("MULTIPLE"), x.atom("UTF8_STRING"),
                                  x.atom("text/plain;charset=utf-8"), x.atom("text/plain"), XCB_ATOM_STRING};
        for (const ServedFormat &format : std::as_const(m_formats))
            targets.append(format.target);
        xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32, targets.size(),
                            targets.constData());
        return true;
    }
    if (target == x.atom("TIMESTAMP")) {
        xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &m_ownedSince);
        return true;
    }
    const std::optional<Value> value = valueFor(target);
    if (!value)
        return false;
    const xcb_atom_t type = value->type != XCB_NONE ? value->type : target;
    if (value->maximumSize() > qsizetype(m_pieceBytes))
        return startTransfer(requestor, property, type, *value);
    const QByteArrayView whole = value->piece(0, value->maximumSize());
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, requestor, property, type, 8, whole.size(), whole.data());
    return true;
}

// MULTIPLE: the property holds (target, property) pairs; a pair that cannot be converted gets
// its property replaced by None, as the requestor expects.
bool XcbSelectionOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property)
{
    XcbConnection &x = m_connection;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x.raw(), xcb_get_property(x.raw(), 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const int length = xcb_get_property_value_length(reply.get());
    if (length == 0 || length % 8 != 0)
        return false;
    auto *pairs = static_cast<xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = length / 4;
    for (int i = 0; i < count; i += 2) {
        if (i / 2 >= kMultiplePairs || pairs[i] == x.atom("MULTIPLE") || pairs[i + 1] == XCB_NONE
            || !convert(requestor, pairs[i], pairs[i + 1]))
            pairs[i + 1] = XCB_NONE;
    }
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, requestor, property, x.atom("ATOM_PAIR"), 32, count, pairs);
    return true;
}

bool XcbSelectionOwner::startTransfer(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const Value &value)
{
    XcbConnection &x = m_connection;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        if (m_transfers[i].requestor == requestor && m_transfers[i].property == property) {
            m_transfers.removeAt(i);
            break;
        }
    }
    const qsizetype byRequestor = std::count_if(m_transfers.cbegin(), m_transfers.cend(),
                                                [&](const Transfer &transfer) { return transfer.requestor == requestor; });
    if (byRequestor >= kTransfersPerRequestor || m_transfers.size() >= kTransfers) {
        qCInfo(lcPlatform) << "too many transfers of the clipboard under way; a request for it was refused";
        return false;
    }
    m_transfers.append({requestor, property, type, value, 0, QDeadlineTimer(kTransferPatience)});
    // Watched before INCR is announced, or the requestor's first deletion could be missed.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.raw(), requestor, XCB_CW_EVENT_MASK, &mask);
    // The INCR value is a lower bound of the size and 32 bits wide.
    const quint32 size = quint32(std::min<qsizetype>(value.minimumSize(), UINT32_MAX));
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, requestor, property, x.atom("INCR"), 32, 1, &size);
    if (!m_stalledTransfers.isActive())
        m_stalledTransfers.start(kTransferPatience);
    return true;
}

void XcbSelectionOwner::continueTransfer(const xcb_property_notify_event_t &notify)
{
    if (notify.state != XCB_PROPERTY_DELETE)
        return;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        Transfer &transfer = m_transfers[i];
        if (transfer.requestor != notify.window || transfer.property != notify.atom)
            continue;
        const QByteArrayView piece = transfer.value.piece(transfer.offset, m_pieceBytes);
        // An empty piece marks the end of the transfer.
        xcb_change_property(m_connection.raw(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            transfer.type, 8, piece.size(), piece.data());
        if (piece.isEmpty()) {
            endTransfer(i);
        } else {
            transfer.offset += piece.size();
            transfer.deadline = QDeadlineTimer(kTransferPatience);
        }
        return;
    }
}

void XcbSelectionOwner::endTransfer(qsizetype index)
{
    const xcb_window_t requestor = m_transfers.takeAt(index).requestor;
    const bool stillUsed = std::any_of(m_transfers.cbegin(), m_transfers.cend(),
                                       [&](const Transfer &other) { return other.requestor == requestor; });
    if (!stillUsed) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection.raw(), requestor, XCB_CW_EVENT_MASK, &none);
    }
}

void XcbSelectionOwner::dropStalledTransfers()
{
    qint64 nearest = -1;
    for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
        if (m_transfers[i].deadline.hasExpired()) {
            endTransfer(i);
        } else {
            const qint64 left = m_transfers[i].deadline.remainingTime();
            nearest = nearest < 0 ? left : std::min(nearest, left);
        }
    }
    if (nearest >= 0)
        m_stalledTransfers.start(int(nearest) + 1);
    xcb_flush(m_connection.raw());
}

void XcbSelectionOwner::handOverToClipboardManager(std::chrono::milliseconds bound)
{
    XcbConnection &x = m_connection;
    if (!owns() || x.broken())
        return;
    const xcb_atom_t manager = x.atom("CLIPBOARD_MANAGER");
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.raw(), xcb_get_selection_owner(x.raw(), manager), nullptr));
    if (!owner || owner->owner == XCB_NONE)
        return;
    const xcb_atom_t saveTargets = x.atom("SAVE_TARGETS");
    // The property lists the targets to save. Named, it also tells the outcome: the manager
    // answers with it when it took the content and with None when it failed (without one, the
    // answer is None either way).
    const xcb_atom_t targets = x.atom("FENNORY_SAVE_TARGETS");
    const xcb_atom_t saved[] = {x.atom("UTF8_STRING"), x.atom("text/plain;charset=utf-8"), x.atom("text/plain"), XCB_ATOM_STRING};
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, x.window(), targets, XCB_ATOM_ATOM, 32, std::size(saved), saved);
    xcb_convert_selection(x.raw(), x.window(), manager, saveTargets, targets, m_ownedSince);
    std::optional<xcb_atom_t> answer;
    x.pumpUntil(
        [&](const xcb_generic_event_t &event) {
            if (eventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(event);
            if (notify.selection != manager || notify.target != saveTargets)
                return false;
            answer = notify.property;
            return true;
        },
        QDeadlineTimer(bound));
    if (!answer)
        qCInfo(lcPlatform) << "the clipboard manager did not take the clipboard's content in time";
    else if (*answer == XCB_NONE)
        qCWarning(lcPlatform) << "the clipboard manager failed to take the clipboard's content";
    else
        qCInfo(lcPlatform) << "the clipboard manager took the clipboard's content";
}

} // namespace fennory
