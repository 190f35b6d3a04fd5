// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The program's one window. Closing it only hides it: the program keeps cleaning in the
// background, and the same window comes back when the application shows it again.
class MainAppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainAppWindow(QWidget *parent = nullptr);
};
