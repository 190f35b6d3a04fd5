// SPDX-License-Identifier: MIT
#include "theme.h"

#include "core/plugin_registry.h"
#include "core/spawn.h"

#include <QPalette>
#include <QPointer>

namespace fennory {

static Brightness brightnessOf(Appearance appearance)
{
    return appearance == Appearance::dark ? Brightness::Dark : Brightness::Light;
}

QCoro::Task<> AppTheme::followDesktop(NativeToolkit &toolkit)
{
    QPointer<AppTheme> self(this);
    const Appearance now = co_await toolkit.appearance();
    if (self)
        setBrightness(brightnessOf(now));
    // The call is a statement of its own: GCC 12 destroys a temporary callback made inside a
    // co_await expression twice.
    QCoro::Task<> following = toolkit.followAppearance([self](Appearance appearance) {
        if (self)
            self->setBrightness(brightnessOf(appearance));
    });
    co_await std::move(following);
}

// The registered toolkit, looked up inside the task so that a missing one is logged by spawn.
static QCoro::Task<> followRegisteredToolkit(std::shared_ptr<AppTheme> theme)
{
    co_await theme->followDesktop(platform<NativeToolkit>());
}

void AppTheme::setBrightness(Brightness brightness)
{
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    Q_EMIT changed();
}

QColor AppTheme::secondaryTextColor() const
{
    return m_brightness == Brightness::Dark ? QColor(0xFF98989D) : QColor(0xFF8E8E93);
}

QColor AppTheme::alertColor() const
{
    return m_brightness == Brightness::Dark ? QColor(0xFFFF453A) : QColor(0xFFFF3B30);
}

QPalette AppTheme::palette() const
{
    const bool dark = m_brightness == Brightness::Dark;
    const QColor text = dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
    const QColor window = dark ? QColor(0xFF323232) : QColor(0xFFECECEC);
    const QColor base = dark ? QColor(0xFF1E1E1E) : QColor(0xFFFFFFFF);
    const QColor button = dark ? QColor(0xFF5A5A5A) : QColor(0xFFFFFFFF);
    const QColor accent = QColor::fromRgba(accentColor);
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, dark ? QColor(0xFF2A2A2A) : QColor(0xFFF4F5F5));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondaryTextColor());
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, dark ? QColor(0xFF0A84FF) : QColor(0xFF007AFF));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, secondaryTextColor());
    palette.setColor(QPalette::Disabled, QPalette::Text, secondaryTextColor());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, secondaryTextColor());
    return palette;
}

const Provider<std::shared_ptr<AppTheme>> themeProvider{
    [](ProviderContainer &) {
        auto theme = std::make_shared<AppTheme>();
        spawn(followRegisteredToolkit(theme), "reading the desktop's colour scheme");
        return theme;
    }};

} // namespace fennory
