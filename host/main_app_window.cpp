// SPDX-License-Identifier: MIT
#include "main_app_window.h"

MainAppWindow::MainAppWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fennory - Clean Formatting"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}
