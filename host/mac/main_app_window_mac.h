// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// The parts of the main window's look and of the program's life that only AppKit has words for.
namespace mac {

// Hidden title over a transparent title bar with the content running under it, an empty
// unified toolbar, a sidebar-material vibrancy behind the content, movable by its background,
// and full screen that hides the toolbar and the menu bar until the pointer reaches the top.
void styleMainWindow(QWidget *window);

// Leaves the Dock and the application switcher; the status-bar item stays.
void becomeAccessory();

// Back in the Dock and the application switcher, with its menu bar, and the active application.
void becomeRegular();

} // namespace mac
