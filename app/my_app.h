// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "controllers/provider_container.h"

#include <QObject>

namespace fennory {

class ApplicationShell;

// The application root: connects the clipboard watcher to the cleaner for the life of the UI,
// and builds the application shell.
class MyApp : public QObject, public ClipboardListener
{
    Q_OBJECT
public:
    explicit MyApp(ProviderContainer &container = sharedState(), QObject *parent = nullptr);
    ~MyApp() override;

    // Called once when the root is mounted. Starts its three calls without waiting for any.
    void initState();
    QCoro::Task<> onClipboardChanged(ClipboardChange change) override;
    // Called once when the root is removed; detaches from the watcher and stops it.
    void dispose();
    // The application shell; the caller owns it.
    ApplicationShell *build();

private:
    ProviderContainer &m_container;
    bool m_mounted = false;
};

} // namespace fennory
