// SPDX-License-Identifier: MIT
#include "theme.h"

#include "core/spawn.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QCoroDBus>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace fennory {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Portals wrap the value of Read in one or two variants, depending on their version.
QVariant unwrap(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

AppTheme::AppTheme()
{
    m_brightness = paletteBrightness();
    qApp->installEventFilter(this);
}

QCoro::Task<> AppTheme::followPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return;
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    QPointer<AppTheme> self(this);
    const QDBusMessage reply = co_await bus.asyncCall(read);
    // No portal, or one without the setting: the palette keeps deciding.
    if (self && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        self->applyColorScheme(reply.arguments().constFirst());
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

void AppTheme::onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        applyColorScheme(value.variant());
}

void AppTheme::applyColorScheme(const QVariant &value)
{
    // 1 asks for dark, 2 for light, 0 states no preference.
    const uint scheme = unwrap(value).toUInt();
    m_portalDecides = scheme == 1 || scheme == 2;
    if (scheme == 1)
        setBrightness(Brightness::Dark);
    else if (scheme == 2)
        setBrightness(Brightness::Light);
    else
        setBrightness(paletteBrightness());
}

Brightness AppTheme::paletteBrightness() const
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? Brightness::Dark : Brightness::Light;
}

bool AppTheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_portalDecides)
        setBrightness(paletteBrightness());
    return QObject::eventFilter(watched, event);
}

const Provider<std::shared_ptr<AppTheme>> themeProvider{
    [](ProviderContainer &) {
        auto theme = std::make_shared<AppTheme>();
        spawn(theme->followPortal(), "reading the desktop's colour scheme");
        return theme;
    }};

} // namespace fennory
