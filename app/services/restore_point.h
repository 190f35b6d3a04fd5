// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace fennory {

// The copy as it was before the latest cleaning: its untrimmed text and the other formats it
// offered, kept while the clipboard still holds what that cleaning wrote. Any newer copy
// forgets it. Process-wide, on the UI thread.
class RestorePoint : public QObject
{
    Q_OBJECT
public:
    struct Content
    {
        QString text;
        QList<ClipboardFormat> formats;
    };

    static RestorePoint &instance();

    // A stamp that changes with every forget(): a cleaning takes one before its write and
    // keeps what it cleaned only if nothing newer came meanwhile.
    quint64 generation() const { return m_generation; }
    // Kept when no newer copy has come since `generation` was taken.
    void keep(quint64 generation, QString text, QList<ClipboardFormat> formats);
    void forget();

    bool available() const { return m_content.has_value(); }
    const std::optional<Content> &content() const { return m_content; }

signals:
    void availabilityChanged(bool available);

private:
    std::optional<Content> m_content;
    quint64 m_generation = 0;
};

enum class RestoreResult { restored, nothingToRestore, notWritten };

// Puts the copy of the latest cleaning back on the clipboard, as its application offered it.
// The restored copy is our own write: it is neither cleaned again by itself nor counted, and it
// starts no series, so a double copy made after it cleans again.
QCoro::Task<RestoreResult> restoreFormatting();

} // namespace fennory
