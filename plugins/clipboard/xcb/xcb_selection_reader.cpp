// SPDX-License-Identifier: MIT
#include "xcb_selection_reader.h"

#include "core/debug_log.h"
#include "content_policy.h"
#include "kept_formats.h"
#include "text_only.h"
#include "utf8_text.h"

#include <algorithm>
#include <span>
#include <vector>

namespace fennory {

// Each conversion gets the next of a few properties: a late answer of an abandoned read then
// lands where no current read looks.
static constexpr int kProperties = 16;
// How long a property stays out of use after an INCR transfer into it was abandoned. Its owner
// sends the next piece whenever the property is deleted, until it gives up on us; owners give
// up after a few seconds.
static constexpr std::chrono::seconds kQuarantine{60};
// The targets whose names are asked to choose the formats kept: an owner may offer thousands.
static constexpr size_t kNamedTargetsMost = 256;

static QByteArray propertyName(qsizetype index)
{
    return "FENNORY_SELECTION_" + QByteArray::number(index);
}

XcbSelectionReader::XcbSelectionReader(XcbConnection &connection, qsizetype sizeCap)
    : m_connection(connection)
    , m_sizeCap(sizeCap)
{
    QList<QByteArray> names{"CLIPBOARD", "TARGETS", "INCR", kHtmlType, kPasswordManagerHint, kConcealedType};
    for (const TextType &type : textTypes())
        names.append(type.name);
    for (int i = 0; i < kProperties; ++i)
        names.append(propertyName(i));
    names.append(textOnlyTypes());
    connection.internAtoms(names);
    for (int i = 0; i < kProperties; ++i)
        m_properties.append({connection.atom(propertyName(i)), QDeadlineTimer(0)});
}

xcb_atom_t XcbSelectionReader::nextProperty()
{
    for (qsizetype tried = 0; tried < m_properties.size(); ++tried) {
        m_propertyTurn = (m_propertyTurn + 1) % m_properties.size();
        Property &slot = m_properties[m_propertyTurn];
        if (!slot.inUse && slot.quarantinedUntil.hasExpired()) {
            slot.inUse = true;
            return slot.atom;
        }
    }
    // Every property is in use or waits out an abandoned transfer: one more joins the turn.
    m_properties.append({m_connection.atom(propertyName(m_properties.size())), QDeadlineTimer(0), true});
    m_propertyTurn = int(m_properties.size() - 1);
    return m_properties.last().atom;
}

void XcbSelectionReader::release(xcb_atom_t property)
{
    for (Property &slot : m_properties) {
        if (slot.atom == property)
            slot.inUse = false;
    }
}

void XcbSelectionReader::quarantine(xcb_atom_t property)
{
    for (Property &slot : m_properties) {
        if (slot.atom == property)
            slot.quarantinedUntil = QDeadlineTimer(kQuarantine);
    }
}

static std::span<const xcb_atom_t> atomsOf(const QByteArray &value)
{
    return {reinterpret_cast<const xcb_atom_t *>(value.constData()), size_t(value.size()) / sizeof(xcb_atom_t)};
}

static bool contains(std::span<const xcb_atom_t> atoms, xcb_atom_t atom)
{
    return atom != XCB_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

XcbSelectionReader::Result XcbSelectionReader::Result::ended()
{
    return {std::nullopt, false};
}

QCoro::Task<XcbSelectionReader::Result> XcbSelectionReader::read(xcb_timestamp_t ownershipTime, WaitScope &scope)
{
    XcbConnection &x = m_connection;
    const Fetched targetList = co_await fetch(x.atom("TARGETS"), ownershipTime, scope);
    if (targetList.outcome == Fetched::Ended)
        co_return Result::ended();
    ClipboardSnapshot snapshot;
    if (targetList.outcome == Fetched::Refused)
        co_return Result{snapshot, true};
    if (targetList.outcome != Fetched::Received || targetList.type != XCB_ATOM_ATOM)
        co_return Result{snapshot, false};
    const std::span<const xcb_atom_t> targets = atomsOf(targetList.value);
    std::vector<xcb_atom_t> textOnly;
    for (const QByteArray &name : textOnlyTypes())
        textOnly.push_back(x.atom(name));
    snapshot.textOnly = std::all_of(targets.begin(), targets.end(), [&](xcb_atom_t target) {
        return std::find(textOnly.cbegin(), textOnly.cend(), target) != textOnly.cend();
    });

    if (contains(targets, x.atom(kConcealedType))) {
        qCInfo(lcPlatform) << "clipboard content is marked secret; leaving it alone";
        co_return Result{snapshot, false};
    }
    if (const xcb_atom_t hint = x.atom(kPasswordManagerHint); contains(targets, hint)) {
        const Fetched marker = co_await fetch(hint, ownershipTime, scope);
        if (marker.outcome == Fetched::Ended)
            co_return Result::ended();
        if (isSecretHint(marker.value)) {
            qCInfo(lcPlatform) << "clipboard content is marked secret; leaving it alone";
            co_return Result{snapshot, false};
        }
    }

    const std::optional<TextType> textType
        = preferredTextType([&](const QByteArray &name) { return contains(targets, x.atom(name)); });
    // Everything is asked for at once: the owner answers in one go, and the text's write waits
    // for the slowest format rather than for their sum.
    // UTF-8 is decoded piece by piece as it comes; X11's Latin-1 STRING whole.
    Utf8Text utf8;
    std::optional<QCoro::Task<Fetched>> textFetch;
    if (textType) {
        Sink decoding;
        if (textType->encoding == TextEncoding::Utf8)
            decoding = [&utf8](QByteArrayView piece) { utf8.add(piece); };
        textFetch.emplace(fetch(x.atom(textType->name), ownershipTime, scope, std::move(decoding)));
    }
    QList<QByteArray> offered = textType ? x.atomNames(targets.first(std::min(targets.size(), kNamedTargetsMost)))
                                         : QList<QByteArray>();
    if (contains(targets, x.atom(kHtmlType)))
        offered.append(kHtmlType);
    KeptFormats kept(offered, textType.has_value());
    std::vector<QCoro::Task<Fetched>> formatFetches;
    for (qsizetype i = 0; i < kept.types().size(); ++i)
        formatFetches.push_back(fetch(x.atom(kept.types().at(i)), ownershipTime, scope, kept.sink(i), kept.readCap(i)));
    std::optional<Fetched> text;
    if (textFetch)
        text = co_await std::move(*textFetch);
    // A text that cannot be used ends the read: what is still on its way is not waited for.
    if (text && text->outcome != Fetched::Received && !formatFetches.empty())
        x.giveUp(scope);
    std::vector<Fetched> formats;
    for (QCoro::Task<Fetched> &formatFetch : formatFetches)
        formats.push_back(co_await std::move(formatFetch));

    if (text) {
        if (text->outcome == Fetched::Ended)
            co_return Result::ended();
        if (text->outcome == Fetched::Refused)
            co_return Result{snapshot, true};
        if (text->outcome == Fetched::TooLarge) {
            qCInfo(lcPlatform) << "clipboard text is larger than" << m_sizeCap << "bytes; not reading it";
            co_return Result{snapshot, false};
        }
        if (textType->encoding == TextEncoding::Utf8)
            snapshot.plainText = co_await utf8.take();
        else
            snapshot.plainText = decodeText(text->value, textType->encoding);
        if (scope.givenUp)
            co_return Result::ended();
        if (!snapshot.plainText) {
            qCInfo(lcPlatform) << "clipboard text is not valid UTF-8; leaving it alone";
            co_return Result{snapshot, false};
        }
    }
    for (qsizetype i = 0; i < kept.types().size(); ++i) {
        const Fetched &format = formats[size_t(i)];
        const bool html = kept.isHtml(i);
        // Only the text decides: HTML that ran out of time or is too large is simply not counted.
        if (html && format.outcome == Fetched::Ended && scope.givenUp)
            co_return Result::ended();
        if (format.outcome != Fetched::Received || format.format != 8)
            continue;
        if (html)
            snapshot.htmlLength = kept.htmlLength();
        const QList<QByteArray> type = x.atomNames(std::span(&format.type, 1));
        kept.complete(i, type.constFirst());
    }
    snapshot.formats = kept.take();
    co_return Result{snapshot, false};
}

QCoro::Task<XcbSelectionReader::Fetched> XcbSelectionReader::fetch(xcb_atom_t target, xcb_timestamp_t time, WaitScope &scope,
                                                                   Sink sink, qsizetype cap)
{
    XcbConnection &x = m_connection;
    const xcb_atom_t property = nextProperty();
    struct Release
    {
        XcbSelectionReader *reader;
        xcb_atom_t property;
        ~Release() { reader->release(property); }
    } release{this, property};
    if (cap == 0)
        cap = m_sizeCap;
    const xcb_atom_t clipboard = x.atom("CLIPBOARD");
    xcb_convert_selection(x.raw(), x.window(), clipboard, target, property, time);
    // Owners answer with the time of the request, which tells this answer from a late one to
    // an abandoned request for the same target.
    EventWait wait(
        x,
        [&](const xcb_generic_event_t &event) {
            if (eventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(event);
            return notify.requestor == x.window() && notify.selection == clipboard && notify.target == target
                && (notify.property == property || notify.property == XCB_NONE) && notify.time == time;
        },
        scope);
    const XcbEvent answer = co_await wait.event();
    if (!answer)
        co_return Fetched::of(Fetched::Ended);
    if (reinterpret_cast<const xcb_selection_notify_event_t &>(*answer).property == XCB_NONE)
        co_return Fetched::of(Fetched::Refused);

    // Asked for one unit more than the cap allows, so that anything left over means too large.
    const quint32 units = quint32(std::min<qsizetype>(cap / 4 + 1, UINT32_MAX));
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x.raw(), xcb_get_property(x.raw(), 0, x.window(), property, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr));
    if (!reply)
        co_return Fetched::of(Fetched::Refused);
    if (reply->type == XCB_NONE) {
        // The owner said it had answered and wrote nothing: a failed read, not an empty value,
        // or its double copy would empty the clipboard.
        qCInfo(lcPlatform) << "the clipboard's owner announced an answer it never wrote";
        co_return Fetched::of(Fetched::Refused);
    }
    const auto *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    if (reply->type == x.atom("INCR")) {
        const quint32 sizeHint = length >= 4 ? *reinterpret_cast<const quint32 *>(value) : 0;
        reply.reset();
        if (sizeHint > quint64(cap)) {
            // Left as it is, the owner never starts sending; deleted by a later read, it would.
            quarantine(property);
            co_return Fetched::of(Fetched::TooLarge);
        }
        Fetched whole = co_await fetchIncrementally(property, sizeHint, cap, scope, std::move(sink));
        if (whole.outcome != Fetched::Received)
            quarantine(property);
        co_return whole;
    }
    xcb_delete_property(x.raw(), x.window(), property);
    if (reply->bytes_after > 0 || length > cap)
        co_return Fetched::of(Fetched::TooLarge);
    Fetched fetched = Fetched::of(Fetched::Received);
    fetched.type = reply->type;
    fetched.format = reply->format;
    if (sink)
        sink(QByteArrayView(value, length));
    else
        fetched.value = QByteArray(value, length);
    co_return fetched;
}

QCoro::Task<XcbSelectionReader::Fetched> XcbSelectionReader::fetchIncrementally(xcb_atom_t property, quint32 sizeHint,
                                                                                qsizetype cap, WaitScope &scope, Sink sink)
{
    XcbConnection &x = m_connection;
    Fetched fetched = Fetched::of(Fetched::Received);
    if (!sink)
        fetched.value.reserve(sizeHint);
    qsizetype received = 0;
    // Deleting the property asks the owner for the next piece; an empty piece ends the value.
    xcb_delete_property(x.raw(), x.window(), property);
    for (;;) {
        EventWait wait(
            x,
            [&](const xcb_generic_event_t &event) {
                if (eventType(event) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
                return notify.window == x.window() && notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            scope);
        const XcbEvent newValue = co_await wait.event();
        if (!newValue)
            co_return Fetched::of(Fetched::Ended);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            x.raw(), xcb_get_property(x.raw(), 1, x.window(), property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
        if (!reply)
            co_return Fetched::of(Fetched::Refused);
        const int length = xcb_get_property_value_length(reply.get());
        if (length == 0) {
            fetched.value.squeeze();
            co_return fetched;
        }
        received += length;
        if (received > cap)
            co_return Fetched::of(Fetched::TooLarge); // asking no further leaves the owner to give up
        fetched.type = reply->type;
        fetched.format = reply->format;
        const QByteArrayView piece(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (sink)
            sink(piece);
        else
            fetched.value.append(piece);
    }
}

} // namespace fennory
