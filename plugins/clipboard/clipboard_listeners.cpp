// SPDX-License-Identifier: MIT
#include "clipboard_listeners.h"

#include "core/spawn.h"

namespace fennory {

void ClipboardListeners::add(ClipboardListener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void ClipboardListeners::remove(ClipboardListener *listener)
{
    m_listeners.removeAll(listener);
}

void ClipboardListeners::report(const ClipboardChange &change) const
{
    // A copy: a listener may detach itself while its report is being handled.
    const auto listeners = m_listeners;
    for (ClipboardListener *listener : listeners)
        spawn(listener->onClipboardChanged(change), "clipboard change");
}

} // namespace fennory
