// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "support/run_task.h"

#include <QList>
#include <QTest>
#include <memory>
#include <optional>

// Records each report, and whether one arrived inside a call that was still running.
class RecordingListener : public fennory::ClipboardListener
{
public:
    QList<fennory::ClipboardChange> changes;
    bool insideCall = false;
    bool reportedInsideCall = false;
    QCoro::Task<> onClipboardChanged(fennory::ClipboardChange change) override
    {
        changes.append(change);
        reportedInsideCall |= insideCall;
        co_return;
    }
};

// One clipboard backend (it watches, reads and writes) with a listener attached and watching.
struct Watched
{
    std::shared_ptr<fennory::ClipboardWatcher> watcher;
    std::shared_ptr<fennory::RichClipboard> clipboard;
    RecordingListener listener;
    qsizetype reported = 0;

    template<typename Backend>
    explicit Watched(std::shared_ptr<Backend> backend)
        : watcher(backend)
        , clipboard(backend)
    {
        watcher->addListener(&listener);
        runTask(watcher->start());
    }
    ~Watched() { watcher->removeListener(&listener); }

    // Waits for the report of the next change and gives it.
    std::optional<fennory::ClipboardChange> nextChange()
    {
        const qsizetype seen = reported;
        if (!QTest::qWaitFor([&] { return listener.changes.size() > seen; }, 10000))
            return std::nullopt;
        ++reported;
        return listener.changes.at(seen);
    }

    // The id of the latest change reported so far, which a write replaces; 0 before the first.
    quint64 latestId() const { return listener.changes.isEmpty() ? 0 : listener.changes.constLast().id; }

    // The content of `change`; nothing when it was superseded.
    std::optional<fennory::ClipboardSnapshot> read(const fennory::ClipboardChange &change, int timeoutMs = 30000)
    {
        return runTask(clipboard->read(change), timeoutMs);
    }
};
