// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <stdexcept>

// A widget whose own handlers throw when told to, and count what they handled.
class Troublesome : public QWidget
{
public:
    QString throwIn; // "paint", "key" or "mouse"
    int paints = 0;
    int keys = 0;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        trouble(QStringLiteral("paint"));
    }
    void keyPressEvent(QKeyEvent *) override
    {
        ++keys;
        trouble(QStringLiteral("key"));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        ++clicks;
        trouble(QStringLiteral("mouse"));
    }

private:
    void trouble(const QString &where)
    {
        if (throwIn != where)
            return;
        throwIn.clear();
        throw std::runtime_error("thrown by the test in " + where.toStdString());
    }
};
