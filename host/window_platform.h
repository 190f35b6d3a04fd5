// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// What the main window and the application do differently on each platform; host/freedesktop/
// and host/mac/ define it.

// Whether windows can be see-through here. Checked once, at set-up: a compositor that starts
// later finds the window opaque, which is still correct, only plainer.
bool compositorRuns();

// Whether the window carries its empty tool bar: AppKit merges it into the transparent title bar.
// Under a window manager's own title bar it would only be an empty band, see-through where a
// compositor runs.
bool windowKeepsToolBar();

// The platform's own look for the main window: AppKit's hidden title, transparent title bar
// and unified toolbar on macOS.
void styleMainWindow(QWidget *window);

// The main window has left the screen, hidden or closed: on macOS the application leaves the
// Dock and the application switcher, keeping its status-bar item.
void mainWindowHidden();

// The main window is shown: on macOS the application comes back to the Dock, the application
// switcher and the menu bar while it is there.
void mainWindowShown();
