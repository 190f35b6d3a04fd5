// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace fennory {

// Shows `window`, also when the window manager has iconified it: a minimised window counts as
// visible to Qt, so show() alone leaves it iconic. Its other states (maximised, full screen)
// stay as they are.
void showRestored(QWidget &window);

// showRestored, then raises the window and gives it the focus.
void bringToFront(QWidget &window);

} // namespace fennory
