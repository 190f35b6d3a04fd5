// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QColor>
#include <QPalette>
#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>

class QDBusVariant;

namespace fennory {

enum class ThemeMode { System, Light, Dark };
enum class Brightness { Light, Dark };

// The theme the windows follow. The mode stays "follow the system"; the brightness it resolves
// to comes from the desktop portal's colour-scheme setting and, where the portal has no
// preference or is missing, from the lightness of the palette.
class AppTheme : public QObject
{
    Q_OBJECT
public:
    AppTheme();

    // Listens to the desktop portal and asks it for the current colour scheme.
    QCoro::Task<> followPortal();

    ThemeMode mode() const { return ThemeMode::System; }
    Brightness brightness() const { return m_brightness; }
    // Sets the resolved brightness; watchers hear of it only when it differs.
    void setBrightness(Brightness brightness);

    // The system grey of secondary text in the current appearance.
    QColor secondaryTextColor() const;
    // The system red of alerts in the current appearance.
    QColor alertColor() const;
    // The window colours of the current appearance, after the macOS light and dark schemes.
    QPalette palette() const;

    static constexpr QRgb accentColor = 0xFF616E7D;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void applyColorScheme(const QVariant &value);
    Brightness paletteBrightness() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Brightness m_brightness = Brightness::Light;
    bool m_portalDecides = false;
};

extern const Provider<std::shared_ptr<AppTheme>> themeProvider;

} // namespace fennory
