// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace fennory {

// Who put the content a report is about on the clipboard. Unknown where the platform cannot
// say (the Qt fallback); the cleaner then falls back to expecting its own echo as the next report.
enum class ClipboardOrigin { Foreign, Ours, Unknown };

// One report: the ownership of the clipboard it is about and when it was reported.
struct ClipboardChange
{
    quint64 id = 0; // the backend's serial for this ownership; reads name it
    qint64 reportedAt = 0; // monotonic microseconds, taken when the change was reported
    ClipboardOrigin origin = ClipboardOrigin::Unknown;
    // The application that copied: its desktop entry's id (else its executable's name) on X11,
    // its window's application id where the compositor lists windows; empty where the desktop
    // does not tell.
    QString application;
    // Where the desktop may announce one copy twice (Mutter through Xwayland), the report this
    // one may repeat; 0 otherwise. Its read tells: a repeat reads as no change.
    quint64 mayRepeat = 0;
};

class ClipboardListener
{
public:
    virtual ~ClipboardListener() = default;
    virtual QCoro::Task<> onClipboardChanged(ClipboardChange change) = 0;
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
    // Set where the desktop lets this watcher see nothing the user copies in other programs:
    // a sentence for the user saying so.
    virtual std::optional<QString> accessProblem() const { return std::nullopt; }
    // Set where reports cannot name the application that copied: a sentence for the user saying so.
    virtual std::optional<QString> applicationIdentityProblem() const
    {
        return QCoreApplication::translate(
            "ClipboardProblems", "This desktop does not tell which application copied, so no copy can be left alone.");
    }
};

} // namespace fennory
