// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace fennory {

// The surface the host hands the application to draw in: its main window's content view.
void attachEngineView(QWidget *view);

// Puts the application's content into the engine view, filling it, and gives the window the
// content's title and, from then on, its colours. Answers false when no host attached a view; the content is then left alone.
bool showInEngineView(QWidget *content);

} // namespace fennory
