// SPDX-License-Identifier: MIT
#include "qt_native_toolkit.h"

#include "appearance.h"

#include <QCoroDBus>
#include <QDBusConnection>
#include <QDBusMessage>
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

QCoro::Task<Appearance> QtNativeToolkit::appearance()
{
    co_return current();
}

QCoro::Task<> QtNativeToolkit::followAppearance(std::function<void(Appearance)> changed)
{
    m_changed = std::move(changed);
    qApp->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return;
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    QPointer<QtNativeToolkit> self(this);
    const QDBusMessage reply = co_await bus.asyncCall(read);
    // No portal, or one without the setting: the palette keeps deciding.
    if (self && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        self->applyColorScheme(reply.arguments().constFirst());
}

QCoro::Task<QColor> QtNativeToolkit::accentColour()
{
    // Qt 6.4's palette has no accent role; desktop themes put their accent in the highlight.
    co_return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

Appearance QtNativeToolkit::current() const
{
    return m_stated.value_or(appearanceOf(QGuiApplication::palette()));
}

void QtNativeToolkit::onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        applyColorScheme(value.variant());
}

void QtNativeToolkit::applyColorScheme(const QVariant &value)
{
    // 1 asks for dark, 2 for light, 0 states no preference.
    const uint scheme = unwrap(value).toUInt();
    if (scheme == 1)
        m_stated = Appearance::dark;
    else if (scheme == 2)
        m_stated = Appearance::light;
    else
        m_stated.reset();
    announce();
}

void QtNativeToolkit::announce()
{
    if (m_changed)
        m_changed(current());
}

bool QtNativeToolkit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_stated)
        announce();
    return QObject::eventFilter(watched, event);
}

} // namespace fennory
