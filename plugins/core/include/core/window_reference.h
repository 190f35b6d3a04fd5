// SPDX-License-Identifier: MIT
#pragma once

#include "core/platform_error.h"

#include <QPointer>
#include <QString>

namespace fennory {

// The main window as a facility that works on it holds it: the host owns the window, so a call
// that comes after the window went fails with PlatformError naming the facility.
template <typename Window>
class WindowReference
{
public:
    WindowReference(Window *window, QString facility)
        : m_window(window)
        , m_facility(std::move(facility))
    {
    }

    Window &operator*() const
    {
        if (!m_window)
            throw PlatformError(m_facility, QStringLiteral("the main window is gone"));
        return *m_window;
    }

    // The window, or null once it went.
    Window *get() const { return m_window.data(); }

private:
    QPointer<Window> m_window;
    QString m_facility;
};

} // namespace fennory
