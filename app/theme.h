// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"
#include "native_toolkit/native_toolkit.h"

#include <QColor>
#include <QPalette>
#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>

namespace fennory {

enum class ThemeMode { System, Light, Dark };
enum class Brightness { Light, Dark };

// The theme the windows follow. The mode stays "follow the system"; the brightness it resolves
// to is the appearance the native toolkit reads from the desktop.
class AppTheme : public QObject
{
    Q_OBJECT
public:
    // Takes the desktop's appearance now and follows its changes; ends once the desktop's
    // stated preference has been read.
    QCoro::Task<> followDesktop(NativeToolkit &toolkit);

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

private:
    Brightness m_brightness = Brightness::Light;
};

extern const Provider<std::shared_ptr<AppTheme>> themeProvider;

} // namespace fennory
