// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// The program's answers to the desktop about its life: closing the last window never ends it
// (the status-bar icon stays and the cleaning goes on), and a request to reopen brings the main
// window back. On macOS the Dock asks to reopen; here a second launch does (SingleInstance).
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

public Q_SLOTS:
    // Does nothing while any of the program's windows shows (an iconified one does not). Otherwise
    // restores, raises and activates each window whose class is exactly MainAppWindow.
    void reopen();
    // Ends the program in order, as the status-bar menu's quit does: closes the main window and
    // sends the application-exit request. Used by Ctrl+Q in the window and `Fennory --quit`.
    void quit();
};
