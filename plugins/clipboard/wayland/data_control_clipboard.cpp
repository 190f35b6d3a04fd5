// SPDX-License-Identifier: MIT
#include "data_control_clipboard.h"

#include "content_policy.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/large_text.h"
#include "kept_formats.h"
#include "pipe_transfer.h"
#include "text_only.h"
#include "utf8_text.h"
#include "wayland_connection.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <QPointer>

#include <wayland-client.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace fennory {

// What our own write offers: X11 readers and older clients ask for the last two.
static const QList<QByteArray> kTextTypes{"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"};
// Ownerships older than the latest whose reads may go on: a double or triple copy.
static constexpr int kOlderOwnershipsRead = 2;

const zwlr_data_control_device_v1_listener DataControlClipboard::s_deviceListener = {
    .data_offer = [](void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer) {
        static_cast<DataControlClipboard *>(data)->onDataOffer(offer);
    },
    .selection = [](void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer) {
        static_cast<DataControlClipboard *>(data)->onSelection(offer);
    },
    .finished = [](void *data, zwlr_data_control_device_v1 *) {
        // The seat is gone: as good as losing the compositor, handled outside its event.
        auto *clipboard = static_cast<DataControlClipboard *>(data);
        QMetaObject::invokeMethod(
            clipboard, [clipboard] { if (clipboard->m_connection) clipboard->onConnectionLost(); }, Qt::QueuedConnection);
    },
    .primary_selection = [](void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer) {
        // The mouse selection is not the clipboard.
        if (offer)
            delete static_cast<DataControlClipboard *>(data)->m_announced.take(offer);
    },
};

const zwlr_data_control_offer_v1_listener DataControlClipboard::s_offerListener = {
    .offer = [](void *data, zwlr_data_control_offer_v1 *, const char *mimeType) {
        static_cast<Offer *>(data)->types.add(QByteArrayView(mimeType));
    },
};

const zwlr_data_control_source_v1_listener DataControlClipboard::s_sourceListener = {
    .send = [](void *data, zwlr_data_control_source_v1 *, const char *mimeType, int32_t fd) {
        auto *source = static_cast<Source *>(data);
        source->clipboard->onSend(source, mimeType, fd);
    },
    .cancelled = [](void *data, zwlr_data_control_source_v1 *) {
        auto *source = static_cast<Source *>(data);
        source->clipboard->onCancelled(source);
    },
};

DataControlClipboard::Offer::~Offer()
{
    zwlr_data_control_offer_v1_destroy(proxy);
}

DataControlClipboard::Source::~Source()
{
    zwlr_data_control_source_v1_destroy(proxy);
    releaseApart(std::move(text));
}

std::shared_ptr<DataControlClipboard> DataControlClipboard::connect(Limits limits)
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    if (!connection)
        return nullptr;
    // A reader that leaves while we serve it must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    return std::shared_ptr<DataControlClipboard>(new DataControlClipboard(std::move(connection), limits));
}

DataControlClipboard::DataControlClipboard(std::unique_ptr<WaylandConnection> connection, Limits limits)
    : m_limits(limits)
{
    m_reconnect.setSingleShot(true);
    QObject::connect(&m_reconnect, &QTimer::timeout, this, &DataControlClipboard::reconnect);
    attach(std::move(connection));
}

DataControlClipboard::~DataControlClipboard()
{
    // Every read in flight ends now, while what it touches on its way out is still here (a
    // queued give-up would resume it after we are gone).
    const QList<Read> reads = m_reads;
    for (const Read &read : reads)
        read.reader->giveUp();
    detach();
}

void DataControlClipboard::attach(std::unique_ptr<WaylandConnection> connection)
{
    m_connection = std::move(connection);
    m_connection->onLost = [this] { onConnectionLost(); };
    if (zwlr_foreign_toplevel_manager_v1 *toplevels = m_connection->takeForeignToplevels())
        m_toplevels = std::make_unique<ForeignToplevels>(toplevels);
    m_device = zwlr_data_control_manager_v1_get_data_device(m_connection->dataControl(), m_connection->seat());
    zwlr_data_control_device_v1_add_listener(m_device, &s_deviceListener, this);
    // What the compositor tells the new device before answering this sync is the clipboard as
    // found. sway sends a selection even for an empty clipboard; KWin sends none then.
    static const wl_callback_listener bindingSettled{[](void *data, wl_callback *callback, uint32_t) {
        wl_callback_destroy(callback);
        auto *clipboard = static_cast<DataControlClipboard *>(data);
        clipboard->m_bindingSync = nullptr;
        clipboard->reportFoundIfMissed();
    }};
    m_bindingSync = wl_display_sync(m_connection->display());
    wl_callback_add_listener(m_bindingSync, &bindingSettled, this);
    m_connection->flush();
}

void DataControlClipboard::detach()
{
    // Reads under way end as superseded: what they were about is gone with the compositor.
    // A read may hold the ownership on; its offer goes now, with the connection.
    if (m_current)
        m_current->offer.reset();
    m_current.reset();
    for (const Read &read : std::as_const(m_reads))
        QMetaObject::invokeMethod(read.reader, &PipeReader::giveUp, Qt::QueuedConnection);
    if (m_source)
        m_source->confirmation->settle(false);
    m_source.reset();
    qDeleteAll(m_announced);
    m_announced.clear();
    // Proxies of the connection go with it: a later write must not find them.
    if (m_bindingSync)
        wl_callback_destroy(std::exchange(m_bindingSync, nullptr));
    if (m_writeSync)
        wl_callback_destroy(std::exchange(m_writeSync, nullptr));
    m_currentAwaitsWriteSync = false;
    if (m_device) {
        zwlr_data_control_device_v1_destroy(std::exchange(m_device, nullptr));
    }
    m_toplevels.reset();
    m_connection.reset();
}

void DataControlClipboard::onConnectionLost()
{
    qCWarning(lcPlatform) << "lost the Wayland compositor; the clipboard is followed again once it is back";
    // An offer announced and never named: the compositor gave up on us in the middle of a copy.
    m_lostDuringAnnouncement = m_lostDuringAnnouncement || !m_announced.isEmpty();
    detach();
    m_reconnect.setInterval(m_limits.reconnectFirst);
    m_reconnect.start();
}

void DataControlClipboard::reconnect()
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    if (!connection) {
        m_reconnect.setInterval(std::min(m_reconnect.intervalAsDuration() * 2, m_limits.reconnectMost));
        m_reconnect.start();
        return;
    }
    attach(std::move(connection));
    qCInfo(lcPlatform) << "reconnected to the Wayland compositor";
}

void DataControlClipboard::addListener(ClipboardListener *listener)
{
    m_listeners.add(listener);
}

void DataControlClipboard::removeListener(ClipboardListener *listener)
{
    m_listeners.remove(listener);
}

QCoro::Task<> DataControlClipboard::start()
{
    if (!m_started) {
        m_started = true;
        qCInfo(lcPlatform) << "watching the clipboard (Wayland data-control)";
    }
    co_return;
}

QCoro::Task<> DataControlClipboard::stop()
{
    m_started = false;
    co_return;
}

void DataControlClipboard::onDataOffer(zwlr_data_control_offer_v1 *proxy)
{
    auto *offer = new Offer{this, proxy, {}};
    zwlr_data_control_offer_v1_add_listener(proxy, &s_offerListener, offer);
    m_announced.insert(proxy, offer);
    // Its types follow at once, as many as the copying program offers.
    m_connection->checkHeard();
}

void DataControlClipboard::onSelection(zwlr_data_control_offer_v1 *proxy)
{
    auto ownership = std::make_shared<Ownership>();
    ownership->id = ++m_lastId;
    ownership->offer.reset(proxy ? m_announced.take(proxy) : nullptr);
    if (ownership->offer) {
        ownership->mimeTypes = ownership->offer->types.kept();
        logDroppedTypes(ownership->offer->types);
    }
    // The protocol ends the previous offer here; what was asked of it is still sent.
    if (m_current)
        m_current->offer.reset();
    giveUpReadsBefore(*ownership);
    if (m_toplevels)
        ownership->application = m_toplevels->activeApplication();
    m_current = std::move(ownership);
    m_currentAwaitsWriteSync = false;

    if (m_source && m_writeSync) {
        // Our write is on its way: this is ours only if it is the last selection before the
        // compositor answers the sync sent after it. An earlier one is another program's copy
        // that ours has already replaced, so it is never reported.
        m_currentAwaitsWriteSync = true;
        return;
    }
    // Another program's copy cancels our source before its selection arrives: while the source
    // is live, the selection is our own.
    if (m_source)
        claimCurrent();
    reportCurrent();
}

void DataControlClipboard::logDroppedTypes(const OfferedTypes &types)
{
    if (types.dropped() > 0)
        qCInfo(lcPlatform).noquote() << QStringLiteral("the copy offers %1 types; kept the first %2 and the ones read, dropped the other %3")
                                            .arg(types.offered())
                                            .arg(OfferedTypes::kMostKept)
                                            .arg(types.dropped());
}

static bool sameTypes(QList<QByteArray> one, QList<QByteArray> other)
{
    // Sorted: a program may list its types in another order each time.
    std::sort(one.begin(), one.end());
    std::sort(other.begin(), other.end());
    return one == other;
}

void DataControlClipboard::giveUpReadsBefore(const Ownership &newer)
{
    // An empty clipboard decides nothing: GTK and KWin announce each copy as an empty selection
    // first, then the offer, so the same program copying again looks like that. The offer that
    // follows decides.
    if (!newer.offer)
        return;
    // The newer ownership may be the same program copying the same again; other types make it
    // another copy, and the older read pointless.
    QList<quint64> kept;
    for (auto read = m_reads.crbegin(); read != m_reads.crend(); ++read) {
        const bool sameCopyAgain = sameTypes(read->mimeTypes, newer.mimeTypes);
        if (sameCopyAgain && (kept.contains(read->ownership) || kept.size() < kOlderOwnershipsRead)) {
            if (!kept.contains(read->ownership))
                kept.append(read->ownership);
            continue;
        }
        // On the next turn of the loop, not inside the compositor's event.
        QMetaObject::invokeMethod(read->reader, &PipeReader::giveUp, Qt::QueuedConnection);
    }
}

void DataControlClipboard::onWriteSynced()
{
    m_writeSync = nullptr;
    if (!m_currentAwaitsWriteSync)
        return;
    m_currentAwaitsWriteSync = false;
    if (m_source)
        claimCurrent();
    reportCurrent();
}

void DataControlClipboard::claimCurrent()
{
    // Never read through the compositor: that would wait on our own queue for our own send.
    m_current->offer.reset();
    m_current->origin = ClipboardOrigin::Ours;
    m_current->ourText = m_source->text;
    m_source->confirmation->settle(true);
}

void DataControlClipboard::reportFoundIfMissed()
{
    if (!std::exchange(m_lostDuringAnnouncement, false) || !m_current || !m_current->offer)
        return;
    // Other types than the last copy reported: a copy made while we were away, never seen. The
    // same types may be that copy again, which must not count twice: it is left unreported.
    if (!sameTypes(m_current->mimeTypes, m_lastReportedTypes))
        reportCurrent();
    else
        qCInfo(lcPlatform) << "the clipboard found again offers the types of the copy last reported: taken as that copy";
}

void DataControlClipboard::reportCurrent()
{
    if (m_bindingSync || !m_started)
        return;
    m_lastReportedTypes = m_current->mimeTypes;
    const ClipboardChange change{m_current->id, clock().monotonicMicroseconds(), m_current->origin,
                                 m_current->origin == ClipboardOrigin::Foreign ? m_current->application : QString()};
    m_listeners.report(change);
}

std::optional<QString> DataControlClipboard::applicationIdentityProblem() const
{
    // Measured: sway lists its windows to any client (foreign-toplevel, version 3); KWin 5.27
    // gives a normal client no list of windows at all, and a copy's offer says nothing of its maker.
    if (m_toplevels)
        return std::nullopt;
    return QCoreApplication::translate(
        "ClipboardProblems", "This compositor does not tell which application copied, so no copy can be left alone.");
}

void DataControlClipboard::onSend(Source *source, const char *mimeType, int fd)
{
    for (const ClipboardFormat &format : std::as_const(source->formats)) {
        if (format.type == mimeType) {
            new PipeWriter(fd, format.data, m_limits.sendDeadline, this);
            return;
        }
    }
    // Every text type gets the same UTF-8 bytes.
    new PipeWriter(fd, source->text, m_limits.sendDeadline, this);
}

void DataControlClipboard::onCancelled(Source *source)
{
    if (source != m_source.get())
        return;
    source->confirmation->settle(false);
    m_source.reset();
}

QCoro::Task<PipeReader::Outcome> DataControlClipboard::fetch(std::shared_ptr<Ownership> ownership, QByteArray mimeType,
                                                             QDeadlineTimer deadline, PipeReader::Sink sink, qsizetype cap)
{
    if (!ownership->offer)
        co_return PipeReader::Outcome::GivenUp;
    const auto [readEnd, writeEnd] = openPipe();
    if (readEnd < 0)
        co_return PipeReader::Outcome::Failed;
    zwlr_data_control_offer_v1_receive(ownership->offer->proxy, mimeType.constData(), writeEnd);
    m_connection->flush();
    ::close(writeEnd);

    PipeReader reader(readEnd, deadline, cap > 0 ? cap : m_limits.sizeCap, std::move(sink));
    m_reads.append(Read{ownership->id, ownership->mimeTypes, &reader});
    const QPointer<DataControlClipboard> self(this);
    PipeReader::Outcome outcome = co_await reader.finished();
    // Resumed on a later turn, after the clipboard may have gone (it gives up every read first).
    if (!self)
        co_return PipeReader::Outcome::GivenUp;
    m_reads.removeIf([&](const Read &read) { return read.reader == &reader; });
    // A request that reached the compositor after a newer selection had replaced the offer is
    // closed unanswered, which reads like an empty value: it says nothing about the copy.
    if (outcome == PipeReader::Outcome::Complete && reader.size() == 0 && ownership != m_current)
        outcome = PipeReader::Outcome::GivenUp;
    co_return outcome;
}

QCoro::Task<std::optional<ClipboardSnapshot>> DataControlClipboard::read(ClipboardChange change)
{
    if (!m_current || m_current->id != change.id)
        co_return std::nullopt;
    // Held for the whole read: a newer ownership may come meanwhile.
    const std::shared_ptr<Ownership> ownership = m_current;
    // Every wait below may outlast the clipboard: a read it gave up resumes to nothing.
    const QPointer<DataControlClipboard> self(this);
    if (ownership->origin == ClipboardOrigin::Ours)
        co_return ClipboardSnapshot{QString::fromUtf8(ownership->ourText), std::nullopt, true};
    ClipboardSnapshot snapshot;
    if (!ownership->offer)
        co_return snapshot;

    const QList<QByteArray> types = ownership->mimeTypes;
    snapshot.textOnly = offersOnlyText(types);
    const QDeadlineTimer deadline(m_limits.readDeadline);
    // How each outcome other than a complete read ends the read: nothing when superseded,
    // otherwise the content is left alone.
    const auto leftAlone = [&](PipeReader::Outcome outcome, const char *what) -> std::optional<ClipboardSnapshot> {
        if (outcome == PipeReader::Outcome::GivenUp)
            return std::nullopt;
        if (outcome == PipeReader::Outcome::TimedOut)
            qCInfo(lcPlatform) << "the clipboard's owner did not answer within" << m_limits.readDeadline.count() << "ms";
        else if (outcome == PipeReader::Outcome::TooLarge)
            qCInfo(lcPlatform) << "clipboard" << what << "is larger than" << m_limits.sizeCap << "bytes; not reading it";
        else
            qCInfo(lcPlatform) << "the clipboard's owner broke off sending its" << what;
        return ClipboardSnapshot{};
    };

    if (types.contains(kConcealedType)) {
        qCInfo(lcPlatform) << "clipboard content is marked secret; leaving it alone";
        co_return snapshot;
    }
    if (types.contains(kPasswordManagerHint)) {
        QByteArray marker;
        PipeReader::Sink keepMarker = [&marker](QByteArrayView piece) {
            marker.append(piece.first(std::min<qsizetype>(piece.size(), 64)));
        };
        QCoro::Task<PipeReader::Outcome> fetching = fetch(ownership, kPasswordManagerHint, deadline, std::move(keepMarker));
        const auto outcome = co_await std::move(fetching);
        if (!self)
            co_return std::nullopt;
        if (outcome != PipeReader::Outcome::Complete)
            co_return leftAlone(outcome, "password hint");
        if (isSecretHint(marker)) {
            qCInfo(lcPlatform) << "clipboard content is marked secret; leaving it alone";
            co_return snapshot;
        }
    }

    const std::optional<TextType> textType = preferredTextType([&](const QByteArray &type) { return types.contains(type); });
    // The text and the formats kept to put the copy back are asked for at once: the write
    // waits for the slowest of them, not for their sum.
    KeptFormats kept(types, textType.has_value());
    // UTF-8 is decoded piece by piece as it comes; X11's Latin-1 STRING, rare here, whole.
    Utf8Text utf8;
    QByteArray latin1;
    std::optional<QCoro::Task<PipeReader::Outcome>> textFetch;
    if (textType) {
        const TextEncoding encoding = textType->encoding;
        PipeReader::Sink sink = [&utf8, &latin1, encoding](QByteArrayView piece) {
            if (encoding == TextEncoding::Utf8)
                utf8.add(piece);
            else
                latin1.append(piece);
        };
        textFetch.emplace(fetch(ownership, textType->name, deadline, std::move(sink)));
    }
    std::vector<QCoro::Task<PipeReader::Outcome>> formatFetches;
    for (qsizetype i = 0; i < kept.types().size(); ++i)
        formatFetches.push_back(fetch(ownership, kept.types().at(i), deadline, kept.sink(i), kept.readCap(i)));
    std::optional<PipeReader::Outcome> text;
    if (textFetch)
        text = co_await std::move(*textFetch);
    std::vector<PipeReader::Outcome> formats;
    for (QCoro::Task<PipeReader::Outcome> &formatFetch : formatFetches)
        formats.push_back(co_await std::move(formatFetch));
    if (!self)
        co_return std::nullopt;

    if (text) {
        if (*text != PipeReader::Outcome::Complete)
            co_return leftAlone(*text, "text");
        if (textType->encoding == TextEncoding::Utf8) {
            snapshot.plainText = co_await utf8.take();
            if (!self)
                co_return std::nullopt;
        } else {
            snapshot.plainText = decodeText(latin1, textType->encoding);
        }
        if (!snapshot.plainText) {
            qCInfo(lcPlatform) << "clipboard text is not valid UTF-8; leaving it alone";
            co_return snapshot;
        }
    }
    for (qsizetype i = 0; i < kept.types().size(); ++i) {
        const PipeReader::Outcome outcome = formats[size_t(i)];
        if (kept.isHtml(i)) {
            if (outcome == PipeReader::Outcome::GivenUp)
                co_return std::nullopt;
            // The text stands on its own; without its HTML only the logged length suffers.
            if (outcome == PipeReader::Outcome::Complete)
                snapshot.htmlLength = kept.htmlLength();
            else
                leftAlone(outcome, "HTML");
        }
        if (outcome == PipeReader::Outcome::Complete)
            kept.complete(i);
    }
    snapshot.formats = kept.take();
    co_return snapshot;
}

void WriteConfirmation::settle(bool outcome)
{
    // Queued: the writer resumes outside the compositor's event; the first outcome stands.
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
            if (taken)
                return;
            taken = outcome;
            emit settled();
        },
        Qt::QueuedConnection);
}

QCoro::Task<bool> DataControlClipboard::writePlainText(QString text, quint64 replacing)
{
    co_return co_await restore(std::move(text), {}, replacing);
}

QCoro::Task<bool> DataControlClipboard::restore(QString text, QList<ClipboardFormat> formats, quint64 replacing)
{
    const QPointer<DataControlClipboard> self(this);
    QByteArray utf8 = co_await encodeUtf8(std::move(text));
    if (!self || !m_connection || m_connection->broken())
        co_return false;
    // Checked last before the request, with what the compositor has sent meanwhile handled: a
    // copy made since the decision is what the clipboard should hold. (A large text's encoding
    // resumes this from the loop, which may not have looked at the socket since.)
    m_connection->readEvents();
    if (m_lastId != replacing || !m_connection || m_connection->broken()) {
        qCInfo(lcPlatform) << "the clipboard changed before our text could replace it; not writing it";
        co_return false;
    }
    auto confirmation = std::make_shared<WriteConfirmation>();
    // Built in place: a moved-from Source would destroy the proxy with itself.
    std::unique_ptr<Source> source(
        new Source{this, zwlr_data_control_manager_v1_create_data_source(m_connection->dataControl()), std::move(utf8), confirmation,
                   std::move(formats)});
    zwlr_data_control_source_v1_add_listener(source->proxy, &s_sourceListener, source.get());
    for (const QByteArray &type : kTextTypes)
        zwlr_data_control_source_v1_offer(source->proxy, type.constData());
    for (const ClipboardFormat &format : std::as_const(source->formats))
        zwlr_data_control_source_v1_offer(source->proxy, format.type.constData());
    zwlr_data_control_device_v1_set_selection(m_device, source->proxy);
    static const wl_callback_listener writeSynced{[](void *data, wl_callback *callback, uint32_t) {
        wl_callback_destroy(callback);
        static_cast<DataControlClipboard *>(data)->onWriteSynced();
    }};
    // Only the latest write's answer matters; an earlier one still pending is dropped unheard.
    if (m_writeSync)
        wl_callback_destroy(m_writeSync);
    m_writeSync = wl_display_sync(m_connection->display());
    wl_callback_add_listener(m_writeSync, &writeSynced, this);
    // An earlier write of ours still live is replaced by this one.
    if (m_source)
        m_source->confirmation->settle(false);
    m_source = std::move(source);
    m_connection->flush();

    if (!confirmation->taken) {
        const auto settled = co_await qCoro(confirmation.get(), &WriteConfirmation::settled, m_limits.writeConfirmation);
        if (!settled) {
            qCInfo(lcPlatform) << "the compositor did not confirm our clipboard write";
            co_return false;
        }
    }
    co_return *confirmation->taken;
}

} // namespace fennory
