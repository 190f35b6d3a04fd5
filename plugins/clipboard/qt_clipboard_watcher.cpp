// SPDX-License-Identifier: MIT
#include "clipboard/qt_clipboard_watcher.h"

#include "core/debug_log.h"
#include "core/spawn.h"

#include <QClipboard>
#include <QGuiApplication>

namespace fennory {

void QtClipboardWatcher::addListener(ClipboardListener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void QtClipboardWatcher::removeListener(ClipboardListener *listener)
{
    m_listeners.removeAll(listener);
}

QCoro::Task<> QtClipboardWatcher::start()
{
    if (!m_connection) {
        // Queued: our own clipboard write emits dataChanged inside the write call, and its
        // report must reach the listeners as a later, separate change.
        m_connection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                               &QtClipboardWatcher::deliver, Qt::QueuedConnection);
        qCInfo(lcPlatform) << "watching the clipboard";
    }
    co_return;
}

QCoro::Task<> QtClipboardWatcher::stop()
{
    disconnect(m_connection);
    m_connection = {};
    co_return;
}

void QtClipboardWatcher::deliver()
{
    // A copy of the list: a listener may detach itself while its report is being handled.
    const auto listeners = m_listeners;
    for (ClipboardListener *listener : listeners)
        spawn(listener->onClipboardChanged(), "clipboard change");
}

} // namespace fennory
