// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"

#include <QList>

namespace fennory {

// The listeners of one clipboard watcher, each added once.
class ClipboardListeners
{
public:
    void add(ClipboardListener *listener);
    void remove(ClipboardListener *listener);
    // Starts every listener's handling of `change` without waiting for any.
    void report(const ClipboardChange &change) const;

private:
    QList<ClipboardListener *> m_listeners;
};

} // namespace fennory
