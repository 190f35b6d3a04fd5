// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

namespace fennory {

// Watches the CLIPBOARD selection through QClipboard::dataChanged, which X11 delivers as one
// XFixes event per ownership change: nothing is polled. The mouse selection is not a copy and
// is never watched.
class QtClipboardWatcher : public QObject, public ClipboardWatcher
{
    Q_OBJECT
public:
    void addListener(ClipboardListener *listener) override;
    void removeListener(ClipboardListener *listener) override;
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;

private:
    void deliver();

    QList<ClipboardListener *> m_listeners;
    QMetaObject::Connection m_connection;
};

} // namespace fennory
