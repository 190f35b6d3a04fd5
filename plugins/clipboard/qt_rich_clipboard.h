// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"

class QMimeData;
#include <QStringList>

namespace fennory {

// The system clipboard (CLIPBOARD, never the mouse selection) through QClipboard.
class QtRichClipboard : public RichClipboard
{
public:
    QCoro::Task<ClipboardSnapshot> read() override;
    QCoro::Task<> writePlainText(QString text) override;
};

// Whether password managers marked the content as secret; such content is never read.
bool isMarkedSecret(const QMimeData &data, const QStringList &formats);

} // namespace fennory
