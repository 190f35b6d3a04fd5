// SPDX-License-Identifier: MIT
#include "xcb_clipboard.h"

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/large_text.h"

#include <QCoreApplication>
#include <QPointer>

#include <xcb/randr.h>
#include <xcb/xfixes.h>

namespace fennory {

// The widest gap, by the X server's clock, between two ownerships of one window that make one
// copy. Mutter announces one copy twice, measured under 1 ms apart on an idle machine and up to
// 22 ms apart on a loaded one, where Mutter is late between its two requests. Elsewhere a
// program that replaces its copy at once does so within a millisecond or two, while a key macro
// copies 5 ms apart and more, and a person's quickest double copy, the key held down, is about
// 30 ms apart.
static constexpr quint32 kMomentThroughXwaylandMs = 25;
static constexpr quint32 kMomentMs = 4;

// Xwayland names its RandR outputs XWAYLAND0, XWAYLAND1 and so on; no other X server does. (Its
// own XWAYLAND extension came later than Debian 12's Xwayland.)
static bool isXwayland(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, screen->root), nullptr));
    if (!resources)
        return false;
    const xcb_randr_output_t *outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
            connection, xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp), nullptr));
        if (!output)
            continue;
        const QByteArrayView name(reinterpret_cast<const char *>(xcb_randr_get_output_info_name(output.get())),
                                  xcb_randr_get_output_info_name_length(output.get()));
        if (name.startsWith("XWAYLAND"))
            return true;
    }
    return false;
}

std::shared_ptr<XcbClipboard> XcbClipboard::connect(Limits limits)
{
    std::unique_ptr<XcbConnection> connection = XcbConnection::open();
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection->raw(), &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return nullptr;
    // The version must be asked before any other XFixes request.
    XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection->raw(), xcb_xfixes_query_version(connection->raw(), XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version)
        return nullptr;
    const quint8 firstEvent = xfixes->first_event;
    const bool throughXwayland = isXwayland(connection->raw());
    qCInfo(lcPlatform) << (throughXwayland ? "the X server is Xwayland: the same text announced twice within 25 ms is one copy"
                                           : "the X server is not Xwayland: one window's copies within 4 ms are one copy");
    return std::shared_ptr<XcbClipboard>(new XcbClipboard(std::move(connection), firstEvent, throughXwayland, limits));
}

XcbClipboard::XcbClipboard(std::unique_ptr<XcbConnection> connection, quint8 xfixesFirstEvent, bool throughXwayland,
                           Limits limits)
    : m_connection(std::move(connection))
    , m_xfixesFirstEvent(xfixesFirstEvent)
    , m_throughXwayland(throughXwayland)
    , m_limits(limits)
    , m_reader(*m_connection, limits.sizeCap)
    , m_owner(*m_connection)
    , m_identity(m_connection->raw())
    , m_repeats(throughXwayland ? kMomentThroughXwaylandMs : kMomentMs)
{
    m_connection->onEvent = [this](const xcb_generic_event_t &event) { onEvent(event); };
    if (QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                         &XcbClipboard::handOverToClipboardManager);
    }
}

XcbClipboard::~XcbClipboard()
{
    // Every read in flight ends now, while what it touches on its way out is still here; one
    // waiting on a worker thread finds itself given up when it resumes.
    giveUpReads([](const Read &) { return true; });
}

void XcbClipboard::addListener(ClipboardListener *listener)
{
    m_listeners.add(listener);
}

void XcbClipboard::removeListener(ClipboardListener *listener)
{
    m_listeners.remove(listener);
}

void XcbClipboard::selectOwnerReports(bool on)
{
    XcbConnection &x = *m_connection;
    const uint32_t mask = on ? XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE
                             : 0;
    xcb_xfixes_select_selection_input(x.raw(), x.window(), x.atom("CLIPBOARD"), mask);
    xcb_flush(x.raw());
}

QCoro::Task<> XcbClipboard::start()
{
    if (!m_started) {
        m_started = true;
        selectOwnerReports(true);
        // Only once the server has taken the subscription is every later copy reported.
        m_connection->sync();
        qCInfo(lcPlatform) << "watching the clipboard (X11)";
    }
    co_return;
}

QCoro::Task<> XcbClipboard::stop()
{
    if (m_started) {
        m_started = false;
        selectOwnerReports(false);
    }
    co_return;
}

void XcbClipboard::onEvent(const xcb_generic_event_t &event)
{
    if (m_owner.handleEvent(event))
        return;
    if (eventType(event) == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY && m_started) {
        const auto &notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
        onOwnerChanged(notify.owner, notify.selection_timestamp);
    }
}

void XcbClipboard::onOwnerChanged(xcb_window_t owner, xcb_timestamp_t since)
{
    // Enough for any burst of copies a person makes; older reports of the run read as superseded.
    constexpr qsizetype kReadableOwnerships = 64;
    if (!m_readable.isEmpty() && m_readable.constLast().owner != owner) {
        m_readable.clear();
        giveUpReads([](const Read &) { return true; });
    }
    if (m_readable.size() == kReadableOwnerships) {
        const quint64 dropped = m_readable.takeFirst().id;
        giveUpReads([&](const Read &read) { return read.ownership == dropped; });
    }
    const std::optional<Ownership> earlier = m_readable.isEmpty() ? std::nullopt : std::optional(m_readable.constLast());
    const bool ours = owner == m_connection->window();
    const bool replacedAtOnce = !ours && owner != XCB_NONE && earlier
        && m_repeats.withinAMoment(earlier->owner, earlier->since, owner, since);
    if (replacedAtOnce) {
        // A program that replaces its copy at once has made one copy, the newer: toolkits answer
        // every request with their newest content, so the earlier ownership would read as the
        // newer text, and the two announcements would pass for a double copy.
        m_readable.removeLast();
        giveUpReads([&](const Read &read) { return read.ownership == earlier->id; });
    }
    m_readable.append({++m_lastId, owner, since});

    ClipboardChange change{m_lastId, clock().monotonicMicroseconds(),
                           ours ? ClipboardOrigin::Ours : ClipboardOrigin::Foreign,
                           ours ? QString() : m_identity.applicationOf(owner)};
    // Where the earlier announcement was read before the later one came, it stands for the
    // copy, and the later one reads as its repeat when it holds the same text.
    if (replacedAtOnce)
        change.mayRepeat = earlier->id;
    m_listeners.report(change);
}

void XcbClipboard::giveUpReads(const std::function<bool(const Read &)> &which)
{
    // Taken out of the list first: a read given up resumes at once and removes itself.
    QList<Read> givenUp;
    for (qsizetype i = m_reads.size() - 1; i >= 0; --i) {
        if (which(m_reads[i]))
            givenUp.prepend(m_reads.takeAt(i));
    }
    for (const Read &read : std::as_const(givenUp))
        m_connection->giveUp(*read.scope);
}

std::optional<QString> XcbClipboard::applicationIdentityProblem() const
{
    return m_identity.problem();
}

QCoro::Task<std::optional<ClipboardSnapshot>> XcbClipboard::read(ClipboardChange change)
{
    const auto ownership = std::find_if(m_readable.cbegin(), m_readable.cend(),
                                        [&](const Ownership &readable) { return readable.id == change.id; });
    if (ownership == m_readable.cend())
        co_return std::nullopt;
    // No owner: the program that held the clipboard is gone, and its content with it.
    if (ownership->owner == XCB_NONE || m_connection->broken())
        co_return ClipboardSnapshot{};
    const Ownership read = *ownership;

    // An owner that takes the clipboard faster than it answers would otherwise pile up reads:
    // the oldest in flight is given up for the newest.
    constexpr qsizetype kReadsInFlight = 8;
    if (m_reads.size() >= kReadsInFlight) {
        const quint64 oldest = std::min_element(m_reads.cbegin(), m_reads.cend(), [](const Read &a, const Read &b) {
                                   return a.ownership < b.ownership;
                               })->ownership;
        giveUpReads([&](const Read &inFlight) { return inFlight.ownership == oldest; });
    }
    WaitScope scope{QDeadlineTimer(m_limits.readDeadline)};
    m_reads.append({read.id, &scope});
    const QPointer<XcbClipboard> self(this);
    XcbSelectionReader::Result result = co_await m_reader.read(read.since, scope);
    if (!self)
        co_return std::nullopt;
    m_reads.removeIf([&](const Read &inFlight) { return inFlight.scope == &scope; });
    if (!result.snapshot && !scope.givenUp) {
        qCInfo(lcPlatform) << "the clipboard's owner did not answer within" << m_limits.readDeadline.count() << "ms";
        co_return ClipboardSnapshot{};
    }
    if (result.refused) {
        // Toolkits refuse a request older than their latest copy. The refused copy is then
        // unknown: when the same window has copied since, its newer copy has a report of its
        // own and this one is superseded; otherwise the clipboard holds nothing we could read.
        const bool copiedSince = std::any_of(m_readable.cbegin(), m_readable.cend(), [&](const Ownership &later) {
            return later.id > read.id && later.owner == read.owner;
        });
        qCInfo(lcPlatform) << (copiedSince ? "the clipboard's owner refused to hand over a copy it has since replaced; "
                                             "taken as superseded by its newer copy"
                                           : "the clipboard's owner refused to hand over its content; leaving it alone");
        if (copiedSince)
            co_return std::nullopt;
        co_return ClipboardSnapshot{};
    }
    if (result.snapshot) {
        const qsizetype units = result.snapshot->plainText ? result.snapshot->plainText->size() : 0;
        auto compared = [snapshot = *result.snapshot] { return RepeatedAnnouncement::contentOf(snapshot); };
        QCoro::Task<RepeatedAnnouncement::Content> hashing = workOnText(units, std::move(compared));
        const RepeatedAnnouncement::Content content = co_await std::move(hashing);
        if (!self)
            co_return std::nullopt;
        switch (m_repeats.classify(change, read.owner, read.since, content)) {
        case RepeatedAnnouncement::Kind::Repeat:
            qCInfo(lcPlatform) << "the same content announced twice within a moment: taken as one copy";
            co_return std::nullopt;
        case RepeatedAnnouncement::Kind::SavedCopy:
            // Mutter's alone; elsewhere a program that copies its text again without its HTML
            // has made a copy.
            if (!m_throughXwayland)
                break;
            qCInfo(lcPlatform) << "the desktop offers its saved copy of a program that quit: not a copy";
            co_return std::nullopt;
        case RepeatedAnnouncement::Kind::Copy:
            break;
        }
    }
    co_return result.snapshot;
}

QCoro::Task<bool> XcbClipboard::writePlainText(QString text, quint64 replacing)
{
    co_return co_await restore(std::move(text), {}, replacing);
}

QCoro::Task<bool> XcbClipboard::restore(QString text, QList<ClipboardFormat> formats, quint64 replacing)
{
    const QPointer<XcbClipboard> self(this);
    QByteArray utf8 = co_await encodeUtf8(std::move(text));
    if (!self)
        co_return false;
    // Check, then claim at the time the check was made: a copy made before the server gave us
    // its time has been reported by then, and one made after is a later claim that the server
    // keeps. (A fresh time, not the replaced ownership's: other programs take an ownership
    // whose time has not moved on for the one they know.)
    const std::optional<xcb_timestamp_t> now = co_await m_owner.serverTime();
    if (!self)
        co_return false;
    if (!now) {
        qCWarning(lcPlatform) << "the X server did not report its time; the clipboard was not written";
        co_return false;
    }
    if (m_readable.isEmpty() || m_readable.constLast().id != replacing) {
        qCInfo(lcPlatform) << "the clipboard changed before our text could replace it; not writing it";
        co_return false;
    }
    co_return m_owner.own(std::move(utf8), std::move(formats), *now);
}

void XcbClipboard::handOverToClipboardManager()
{
    m_owner.handOverToClipboardManager(m_limits.handOverBound);
}

} // namespace fennory
