// SPDX-License-Identifier: MIT
#include "portal_color_scheme.h"

#include "stated_appearance.h"

#include "core/debug_log.h"

#include <QCoroDBus>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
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

PortalColorScheme::PortalColorScheme(std::function<void(std::optional<Appearance>)> stated, QObject *parent)
    : QObject(parent)
    , m_stated(std::move(stated))
{
}

void PortalColorScheme::apply(const QVariant &value)
{
    const uint scheme = unwrap(value).toUInt();
    if (scheme == 1)
        m_stated(Appearance::dark);
    else if (scheme == 2)
        m_stated(Appearance::light);
    else
        m_stated(std::nullopt);
}

void PortalColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        apply(value.variant());
}

QCoro::Task<> followStatedAppearance(QObject *context, std::function<void(std::optional<Appearance>)> stated)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return;
    // A child of `context`: it stops hearing the portal when the context goes.
    const QPointer<PortalColorScheme> listener = new PortalColorScheme(std::move(stated), context);
    // Qt D-Bus finds the slot's parameter types by name, and QDBusVariant has a name only once
    // registered: Qt D-Bus does so on its own thread as it starts, which may come after this.
    // Unregistered, the connection fails and no change is ever heard.
    qRegisterMetaType<QDBusVariant>();
    if (!bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), listener,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        debugLog(QStringLiteral("Could not follow the portal's colour scheme changes; the window keeps the scheme read at start."));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    const QDBusMessage reply = co_await bus.asyncCall(read);
    // No portal, or one without the setting: the palette keeps deciding.
    if (listener && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        listener->apply(reply.arguments().constFirst());
}

} // namespace fennory
