// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

#include <QObject>

#include <functional>
#include <optional>

class QDBusVariant;

namespace fennory {

// Hears the desktop portal's changes of org.freedesktop.appearance color-scheme.
class PortalColorScheme : public QObject
{
    Q_OBJECT
public:
    PortalColorScheme(std::function<void(std::optional<Appearance>)> stated, QObject *parent);

    // 1 asks for dark, 2 for light, 0 states no preference.
    void apply(const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    std::function<void(std::optional<Appearance>)> m_stated;
};

} // namespace fennory
