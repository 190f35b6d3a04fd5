// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace fennory {

// What the clipboard holds, as far as the cleaner cares. Absent is not empty: an image-only
// clipboard has no plain text, while a copied empty string has an empty one. Of the HTML only
// its length (in UTF-16 units) is ever used, so a large HTML copy is counted, not held.
struct ClipboardSnapshot
{
    std::optional<QString> plainText;
    std::optional<qsizetype> htmlLength;
};

class RichClipboard
{
public:
    virtual ~RichClipboard() = default;

    virtual QCoro::Task<ClipboardSnapshot> read() = 0;

    // Replaces the whole clipboard with one plain-text item. Completes before it returns, so
    // nothing can run between the write and what its caller does next.
    virtual QCoro::Task<> writePlainText(QString text) = 0;
};

} // namespace fennory
