// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "clipboard_listeners.h"
#include "pasteboard.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace fennory {

// The macOS clipboard: the general pasteboard says nothing when it changes, so its change count
// is polled. Each new count is one ownership and gets one report; counts that rise by more than
// one between two polls were copies already replaced, and are reported as one. Our own write is
// known by the count it produced.
//
// Polling costs one small request to the pasteboard server per tick. While nothing happens that
// is every 500 ms, allowed 100 ms late so the system can fold the wake-up into others: two
// wake-ups a second. For the three seconds after a change (the span in which repeated copies
// count) it is every 100 ms, so that the next copy of a series is seen on its own and its
// cleaning follows it closely.
class MacClipboard : public QObject, public ClipboardWatcher, public RichClipboard
{
    Q_OBJECT
public:
    struct Limits
    {
        qsizetype sizeCap = qsizetype(256) << 20; // text or HTML larger than this is not read
        std::chrono::milliseconds idleInterval{500};
        std::chrono::milliseconds idleTolerance{100};
        std::chrono::milliseconds followInterval{100};
        std::chrono::milliseconds followTolerance{20};
        std::chrono::milliseconds followFor{3000};
    };

    MacClipboard(std::unique_ptr<Pasteboard> pasteboard, std::unique_ptr<PollTimer> timer, Limits limits);
    ~MacClipboard() override;

    void addListener(ClipboardListener *listener) override;
    void removeListener(ClipboardListener *listener) override;
    // The contents already there are no change: watching begins from the current count.
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;
    // Set where the system asks the user before each read, or refuses reads: what to allow, and where.
    std::optional<QString> accessProblem() const override;

    QCoro::Task<std::optional<ClipboardSnapshot>> read(ClipboardChange change) override;
    QCoro::Task<bool> writePlainText(QString text, quint64 replacing) override;
    QCoro::Task<bool> restore(QString text, QList<ClipboardFormat> formats, quint64 replacing) override;

private:
    enum class Pace { stopped, idle, following };

    void poll();
    void setPace(Pace pace);
    bool isLatest(const ClipboardChange &change) const;
    ClipboardSnapshot readLatest() const;

    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<PollTimer> m_timer;
    Limits m_limits;
    ClipboardListeners m_listeners;
    Pace m_pace = Pace::stopped;
    qint64 m_seenCount = 0;
    qint64 m_followUntil = 0; // monotonic microseconds
    quint64 m_latestId = 0;
    std::optional<qint64> m_ownCount; // the count our latest write produced
};

} // namespace fennory
