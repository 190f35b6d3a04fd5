// SPDX-License-Identifier: MIT
#include "mac_clipboard.h"

#include "content_policy.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "html_length.h"
#include "kept_formats.h"
#include "pasteboard_markers.h"

#include <algorithm>

namespace fennory {

static const QString kPlainText = QStringLiteral("public.utf8-plain-text");
static const QString kHtml = QStringLiteral("public.html");

// The names plain text goes by on the pasteboard, older ones included, which AppKit still adds
// beside the current one.
static bool isPlainTextType(const QString &type)
{
    static const QStringList plainTypes{kPlainText, QStringLiteral("public.utf16-plain-text"),
                                        QStringLiteral("public.utf16-external-plain-text"),
                                        QStringLiteral("public.plain-text"), QStringLiteral("NSStringPboardType"),
                                        QStringLiteral("com.apple.traditional-mac-plain-text")};
    return plainTypes.contains(type);
}

static bool offersOnlyPlainText(const QStringList &types)
{
    return std::all_of(types.cbegin(), types.cend(), isPlainTextType);
}

MacClipboard::MacClipboard(std::unique_ptr<Pasteboard> pasteboard, std::unique_ptr<PollTimer> timer, Limits limits)
    : m_pasteboard(std::move(pasteboard))
    , m_timer(std::move(timer))
    , m_limits(limits)
{
}

MacClipboard::~MacClipboard()
{
    m_timer->stop();
}

void MacClipboard::addListener(ClipboardListener *listener)
{
    m_listeners.add(listener);
}

void MacClipboard::removeListener(ClipboardListener *listener)
{
    m_listeners.remove(listener);
}

QCoro::Task<> MacClipboard::start()
{
    if (m_pace == Pace::stopped) {
        m_seenCount = m_pasteboard->changeCount();
        setPace(Pace::idle);
        qCInfo(lcPlatform) << "watching the pasteboard's change count";
        if (const std::optional<QString> problem = accessProblem())
            qCWarning(lcPlatform).noquote() << "pasteboard access:" << *problem;
    }
    co_return;
}

std::optional<QString> MacClipboard::accessProblem() const
{
    switch (m_pasteboard->access()) {
    case PasteboardAccess::allowed:
        return std::nullopt;
    case PasteboardAccess::asks:
        return QStringLiteral("the system asks you before each read of a copy until Fennory may paste from other "
                              "apps (System Settings, Privacy & Security)");
    case PasteboardAccess::denied:
        return QStringLiteral("the system refuses Fennory every read of a copy until it may paste from other apps "
                              "(System Settings, Privacy & Security)");
    }
    return std::nullopt;
}

QCoro::Task<> MacClipboard::stop()
{
    setPace(Pace::stopped);
    co_return;
}

void MacClipboard::setPace(Pace pace)
{
    if (pace == m_pace)
        return;
    m_pace = pace;
    switch (pace) {
    case Pace::stopped:
        m_timer->stop();
        return;
    case Pace::idle:
        m_timer->start(m_limits.idleInterval, m_limits.idleTolerance, [this] { poll(); });
        return;
    case Pace::following:
        m_timer->start(m_limits.followInterval, m_limits.followTolerance, [this] { poll(); });
        return;
    }
}

void MacClipboard::poll()
{
    if (m_pace == Pace::stopped)
        return;
    const qint64 count = m_pasteboard->changeCount();
    const qint64 now = clock().monotonicMicroseconds();
    if (count == m_seenCount) {
        if (m_pace == Pace::following && now >= m_followUntil)
            setPace(Pace::idle);
        return;
    }
    m_seenCount = count;
    m_followUntil = now + std::chrono::microseconds(m_limits.followFor).count();
    setPace(Pace::following);
    ClipboardChange change;
    change.id = ++m_latestId;
    change.reportedAt = now;
    change.origin = m_ownCount == count ? ClipboardOrigin::Ours : ClipboardOrigin::Foreign;
    // Last: a listener may read and write the clipboard before this returns.
    m_listeners.report(change);
}

bool MacClipboard::isLatest(const ClipboardChange &change) const
{
    // A count that moved since the last poll belongs to a change not reported yet.
    return change.id == m_latestId && m_pasteboard->changeCount() == m_seenCount;
}

QCoro::Task<std::optional<ClipboardSnapshot>> MacClipboard::read(ClipboardChange change)
{
    if (!isLatest(change))
        co_return std::nullopt;
    ClipboardSnapshot snapshot = readLatest();
    // The owner may have been replaced while its data was being read.
    if (!isLatest(change))
        co_return std::nullopt;
    co_return snapshot;
}

ClipboardSnapshot MacClipboard::readLatest() const
{
    ClipboardSnapshot snapshot;
    const QStringList types = m_pasteboard->types();
    if (pasteboardAsksToBeLeftAlone(types)) {
        qCInfo(lcPlatform) << "clipboard content is marked concealed, transient or generated; leaving it alone";
        return snapshot;
    }
    if (types.contains(kPlainText)) {
        if (const std::optional<QByteArray> text = m_pasteboard->data(kPlainText)) {
            if (text->size() > m_limits.sizeCap) {
                qCInfo(lcPlatform) << "clipboard text is larger than" << m_limits.sizeCap << "bytes; not reading it";
                return snapshot;
            }
            std::optional<QString> decoded = decodeText(*text, TextEncoding::Utf8);
            if (!decoded) {
                qCInfo(lcPlatform) << "clipboard text is not valid UTF-8; leaving it alone";
                return snapshot;
            }
            snapshot.plainText = std::move(decoded);
            snapshot.textOnly = offersOnlyPlainText(types);
        }
    }
    QList<QByteArray> others;
    for (const QString &type : types) {
        if (!isPlainTextType(type))
            others.append(type.toUtf8());
    }
    KeptFormats kept(others, snapshot.plainText.has_value(), kHtml.toUtf8());
    for (qsizetype i = 0; i < kept.types().size(); ++i) {
        const std::optional<QByteArray> value = m_pasteboard->data(QString::fromUtf8(kept.types().at(i)));
        // Only the text decides: HTML too large to read is simply not counted.
        if (!value || value->size() > m_limits.sizeCap)
            continue;
        if (kept.types().at(i) == kHtml.toUtf8())
            snapshot.htmlLength = htmlLength(*value);
        if (kept.add(i, *value))
            kept.complete(i);
    }
    snapshot.formats = kept.take();
    return snapshot;
}

QCoro::Task<bool> MacClipboard::writePlainText(QString text, quint64 replacing)
{
    co_return co_await restore(std::move(text), {}, replacing);
}

QCoro::Task<bool> MacClipboard::restore(QString text, QList<ClipboardFormat> formats, quint64 replacing)
{
    // The pasteboard has no claim that loses to a newer one: its change count, looked at right
    // before the write, is the check.
    if (replacing != m_latestId || m_pasteboard->changeCount() != m_seenCount) {
        qCInfo(lcPlatform) << "the clipboard changed before our text could replace it; not writing it";
        co_return false;
    }
    const std::optional<qint64> written = m_pasteboard->write(text, formats);
    if (!written) {
        qCWarning(lcPlatform) << "the pasteboard refused the plain text";
        co_return false;
    }
    m_ownCount = *written;
    // Another program that wrote in between owns the pasteboard now, and our text is gone.
    co_return m_pasteboard->changeCount() == *written;
}

} // namespace fennory
