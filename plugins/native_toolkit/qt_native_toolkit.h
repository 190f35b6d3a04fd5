// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

#include <QObject>
#include <optional>

namespace fennory {

// The desktop's look: the colour scheme the desktop states (on freedesktop desktops the portal's
// org.freedesktop.appearance color-scheme) and, where it states none or there is no portal,
// the application palette as Qt's platform theme fills it.
class QtNativeToolkit : public QObject, public NativeToolkit
{
    Q_OBJECT
public:
    QCoro::Task<Appearance> appearance() override;
    QCoro::Task<> followAppearance(std::function<void(Appearance)> changed) override;

private:
    Appearance current() const;
    void announce();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The desktop's stated preference; none while it states none or has not been read.
    std::optional<Appearance> m_stated;
    std::function<void(Appearance)> m_changed;
};

} // namespace fennory
