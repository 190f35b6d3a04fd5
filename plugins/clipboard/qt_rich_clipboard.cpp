// SPDX-License-Identifier: MIT
#include "clipboard/qt_rich_clipboard.h"

#include "core/debug_log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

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

// The length of `html` as Qt would decode it: UTF-16 when it starts with a byte-order mark or
// looks like UTF-16 (browsers offer both), UTF-8 otherwise. Decoded piecewise, so counting a
// large copy costs no second, decoded copy of it.
static qsizetype htmlLength(const QByteArray &html)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (html.size() > 1) {
        const auto first = static_cast<quint8>(html[0]);
        const auto second = static_cast<quint8>(html[1]);
        if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0))
            encoding = QStringConverter::Utf16LE;
        else if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0))
            encoding = QStringConverter::Utf16BE;
    }
    QStringDecoder decoder(encoding);
    constexpr qsizetype piece = 1 << 20;
    qsizetype length = 0;
    for (qsizetype at = 0; at < html.size(); at += piece)
        length += QString(decoder.decode(QByteArrayView(html).sliced(at, qMin(piece, html.size() - at)))).size();
    return length;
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
        snapshot.htmlLength = htmlLength(data->data(kHtml));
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
