// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "clipboard_listeners.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

class QMimeData;

namespace fennory {

// The clipboard (CLIPBOARD, never the mouse selection) through QClipboard: the fallback where
// the platform offers no backend of our own. Qt reads synchronously and does not say who owns
// the clipboard, so reports carry no origin and a read can only tell that a newer change was
// reported since.
class QtClipboard : public QObject, public ClipboardWatcher, public RichClipboard
{
    Q_OBJECT
public:
    QtClipboard() = default;
    // Chosen although it can see nothing copied elsewhere while no window of ours has focus.
    explicit QtClipboard(QString accessProblem);

    void addListener(ClipboardListener *listener) override;
    void removeListener(ClipboardListener *listener) override;
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;
    std::optional<QString> accessProblem() const override { return m_accessProblem; }

    QCoro::Task<std::optional<ClipboardSnapshot>> read(ClipboardChange change) override;
    QCoro::Task<bool> writePlainText(QString text, quint64 replacing) override;
    QCoro::Task<bool> restore(QString text, QList<ClipboardFormat> formats, quint64 replacing) override;

private:
    void onDataChanged();

    ClipboardListeners m_listeners;
    QMetaObject::Connection m_connection;
    quint64 m_latestChange = 0;
    std::optional<QString> m_accessProblem;
};

// Whether password managers marked the content as secret; such content is never read.
bool isMarkedSecret(const QMimeData &data, const QStringList &formats);

} // namespace fennory
