// SPDX-License-Identifier: MIT
#include "services/restore_point.h"

#include "core/debug_log.h"
#include "core/large_text.h"
#include "core/plugin_registry.h"
#include "services/cleaner.h"

namespace fennory {

RestorePoint &RestorePoint::instance()
{
    static RestorePoint point;
    return point;
}

void RestorePoint::keep(quint64 generation, QString text, QList<ClipboardFormat> formats)
{
    if (generation != m_generation)
        return;
    const bool was = available();
    m_content = Content{std::move(text), std::move(formats)};
    if (!was)
        emit availabilityChanged(true);
}

void RestorePoint::forget()
{
    ++m_generation;
    if (!m_content)
        return;
    // A large copy's text and formats are let go of apart from the loop.
    releaseApart(std::move(m_content->text));
    for (ClipboardFormat &format : m_content->formats)
        releaseApart(std::move(format.data));
    m_content.reset();
    emit availabilityChanged(false);
}

QCoro::Task<RestoreResult> restoreFormatting()
{
    RestorePoint &point = RestorePoint::instance();
    if (!point.available()) {
        debugLog(QStringLiteral("!!! Nothing to restore: the clipboard holds no cleaning of ours."));
        co_return RestoreResult::nothingToRestore;
    }
    // Shared, not copied: the point keeps its content until the write has taken effect.
    const RestorePoint::Content content = *point.content();
    debugLog(QStringLiteral(">>> ---- Restoring clipboard ---- text: %1 ---- formats: %2")
                 .arg(content.text.size())
                 .arg(content.formats.size()));
    // The clipboard's latest report is our cleaning's (or the copy it replaced, its own report
    // not in yet): a copy reported or made since stays.
    const std::optional<ClipboardChange> &latest = cleanerState().latestChange;
    const bool written = co_await platform<RichClipboard>().restore(content.text, content.formats, latest ? latest->id : 0);
    if (!written) {
        debugLog(QStringLiteral("!!! Clipboard write did not take effect, nothing restored."));
        co_return RestoreResult::notWritten;
    }
    CleanerState &state = cleanerState();
    // Its report is our own write's, and the copy it puts back starts no series of its own.
    state.justCleaned = true;
    state.lastClipboard.reset();
    state.tries = 0;
    point.forget();
    co_return RestoreResult::restored;
}

} // namespace fennory
