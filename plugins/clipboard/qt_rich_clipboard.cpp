// SPDX-License-Identifier: MIT
#include "clipboard/qt_rich_clipboard.h"

#include "core/debug_log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace fennory {

static const QString kKdePasswordHint = QStringLiteral("x-kde-passwordManagerHint");
static const QString kMacConcealedType = QStringLiteral("application/x-nspasteboard-concealed-type");
static const QString kHtml = QStringLiteral("text/html");

bool isMarkedSecret(const QMimeData &data, const QStringList &formats)
{
    if (formats.contains(kMacConcealedType))
        return true;
    return formats.contains(kKdePasswordHint) && data.data(kKdePasswordHint).trimmed() == "secret";
}

static bool offersText(const QStringList &formats)
{
    for (const QString &format : formats) {
        if (format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;")))
            return true;
    }
    return false;
}

QCoro::Task<ClipboardSnapshot> QtRichClipboard::read()
{
    ClipboardSnapshot snapshot;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        co_return snapshot;

    // formats() asks the owner once; Qt keeps the list for this ownership. The has*() helpers
    // would ask again each time, and an owner that never answers costs a full time-out per ask.
    const QStringList formats = data->formats();
    if (isMarkedSecret(*data, formats)) {
        qCInfo(lcPlatform) << "clipboard content is marked secret; leaving it alone";
        co_return snapshot;
    }
    if (offersText(formats))
        snapshot.plainText = data->text();
    if (formats.contains(kHtml))
        snapshot.html = data->html();
    co_return snapshot;
}

QCoro::Task<> QtRichClipboard::writePlainText(QString text)
{
    // A fresh QMimeData with nothing but text: every rich representation goes with the old one.
    auto *plain = new QMimeData;
    plain->setText(text);
    QGuiApplication::clipboard()->setMimeData(plain, QClipboard::Clipboard);
    co_return;
}

} // namespace fennory
