// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>

namespace fennory {

class ClipboardListener
{
public:
    virtual ~ClipboardListener() = default;
    virtual QCoro::Task<> onClipboardChanged() = 0;
};

// Reports every change of the system clipboard to its listeners, once per change, each report
// on a later turn of the event loop than the change itself.
class ClipboardWatcher
{
public:
    virtual ~ClipboardWatcher() = default;
    virtual void addListener(ClipboardListener *listener) = 0;
    virtual void removeListener(ClipboardListener *listener) = 0;
    virtual QCoro::Task<> start() = 0;
    virtual QCoro::Task<> stop() = 0;
};

} // namespace fennory
