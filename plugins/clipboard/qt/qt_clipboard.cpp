// SPDX-License-Identifier: MIT
#include "qt_clipboard.h"

#include "content_policy.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "html_length.h"
#include "kept_formats.h"
#include "text_only.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace fennory {

bool isMarkedSecret(const QMimeData &data, const QStringList &formats)
{
    if (formats.contains(QString::fromLatin1(kConcealedType)))
        return true;
    const QString hint = QString::fromLatin1(kPasswordManagerHint);
    return formats.contains(hint) && isSecretHint(data.data(hint));
}

QtClipboard::QtClipboard(QString accessProblem)
    : m_accessProblem(std::move(accessProblem))
{
}

void QtClipboard::addListener(ClipboardListener *listener)
{
    m_listeners.add(listener);
}

void QtClipboard::removeListener(ClipboardListener *listener)
{
    m_listeners.remove(listener);
}

QCoro::Task<> QtClipboard::start()
{
    if (!m_connection) {
        m_connection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboard::onDataChanged);
        qCInfo(lcPlatform) << "watching the clipboard through Qt";
    }
    co_return;
}

QCoro::Task<> QtClipboard::stop()
{
    disconnect(m_connection);
    m_connection = {};
    co_return;
}

void QtClipboard::onDataChanged()
{
    const ClipboardChange change{++m_latestChange, clock().monotonicMicroseconds(), ClipboardOrigin::Unknown, QString()};
    // Queued: our own write emits dataChanged inside the write call, and its report must reach
    // the listeners as a later, separate change.
    QMetaObject::invokeMethod(this, [this, change] { m_listeners.report(change); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<ClipboardSnapshot>> QtClipboard::read(ClipboardChange change)
{
    if (change.id != m_latestChange)
        co_return std::nullopt;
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
    const std::optional<TextType> textType
        = preferredTextType([&](const QByteArray &name) { return formats.contains(QString::fromLatin1(name)); });
    if (textType) {
        snapshot.plainText = decodeText(data->data(QString::fromLatin1(textType->name)), textType->encoding);
        if (!snapshot.plainText) {
            qCInfo(lcPlatform) << "clipboard text is not valid UTF-8; leaving it alone";
            co_return snapshot;
        }
    }
    QList<QByteArray> types;
    for (const QString &format : formats)
        types.append(format.toUtf8());
    snapshot.textOnly = offersOnlyText(types);
    KeptFormats kept(types, snapshot.plainText.has_value());
    for (qsizetype i = 0; i < kept.types().size(); ++i) {
        const QByteArray value = data->data(QString::fromUtf8(kept.types().at(i)));
        if (kept.types().at(i) == kHtmlType)
            snapshot.htmlLength = htmlLength(value);
        if (kept.add(i, value))
            kept.complete(i);
    }
    snapshot.formats = kept.take();
    co_return snapshot;
}

QCoro::Task<bool> QtClipboard::writePlainText(QString text, quint64 replacing)
{
    co_return co_await restore(std::move(text), {}, replacing);
}

QCoro::Task<bool> QtClipboard::restore(QString text, QList<ClipboardFormat> formats, quint64 replacing)
{
    // Qt reports a change on a later turn: one not reported yet cannot be told here.
    if (replacing != m_latestChange) {
        qCInfo(lcPlatform) << "the clipboard changed before our text could replace it; not writing it";
        co_return false;
    }
    // A fresh QMimeData with the text and the given formats alone: every other representation
    // goes with the old one.
    auto *plain = new QMimeData;
    plain->setText(text);
    for (const ClipboardFormat &format : std::as_const(formats))
        plain->setData(QString::fromUtf8(format.type), format.data);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(plain, QClipboard::Clipboard);
    // As much as Qt can tell: it keeps our data even where the platform refused the write
    // (X11's timestamp race), which is why X11 has a backend of its own.
    co_return clipboard->mimeData(QClipboard::Clipboard) == plain;
}

} // namespace fennory
