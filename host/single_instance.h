// SPDX-License-Identifier: MIT
#pragma once

#include "instance_listener.h"

#include <QLockFile>
#include <QObject>

#include <memory>
#include <optional>

// One running Fennory per user. The first instance listens on a local socket guarded by a lock
// file beside it, in a folder only this user can enter (channel_folder.h); a later launch
// connects, asks the running one to reopen its window (or, with --quit, to end), waits for the
// acknowledgement and ends. A socket and lock left by an instance that died are taken over. Both
// ends talk only to a process of this user: a socket served by another user is never asked.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Start {
        // Go on as the program: this instance holds the lock, or no lock could be made at all.
        run,
        // The running instance was asked to reopen and acknowledged: end now.
        handedOver,
        // Another instance holds the lock but did not answer: end rather than run beside it.
        failed,
    };

    enum class QuitAnswer {
        // The running instance acknowledged and is ending in order.
        quitting,
        // No instance listens.
        notRunning,
        // One listens but gave no acknowledgement.
        unanswered,
    };

    explicit SingleInstance(QObject *parent = nullptr);

    Start start();

    // What a later launch can ask of the running instance from the command line.
    enum class Request { quit, pause, resume, clean, restore };

    // For `Fennory --quit`, `--pause`, `--resume`, `--clean` and `--restore`: asks the running instance, if
    // any. Takes no lock.
    static QuitAnswer askRunningInstance(Request request);

Q_SIGNALS:
    // Another launch asked for the main window.
    void reopenRequested();
    // Another launch asked the program to end.
    void quitRequested();
    // Another launch asked to pause (true) or resume (false) cleaning.
    void pauseRequested(bool paused);
    // Another launch asked to clean the clipboard now.
    void cleanRequested();
    // Another launch asked to put back the formatting of the latest cleaning.
    void restoreRequested();

private:
    enum class Reach { acknowledged, unanswered, nobodyListens };
    static Reach ask(const QString &socketPath, const QByteArray &request, int reachMs);
    void answer(const QByteArray &request, const InstanceListener::Reply &reply);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    InstanceListener m_listener;
};
