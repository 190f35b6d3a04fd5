// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

// Plays the desktop portal's Settings interface on its own connection to the private bus.
class PortalFixture : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

    explicit PortalFixture(const QString &connectionName)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
    }

    ~PortalFixture() override
    {
        m_bus.unregisterObject(path);
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Takes the portal's name; false when the bus refused.
    bool publish()
    {
        return m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
            && m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // The colour scheme Read answers; empty: the portal does not know the setting.
    std::optional<uint> colorScheme;
    // Newer portals answer with the value in one variant, older ones in two.
    bool doubleWrapped = false;

    void announce(const QString &group, const QString &key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (!colorScheme || group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        if (doubleWrapped)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(*colorScheme)));
        return QDBusVariant(*colorScheme);
    }

private:
    QDBusConnection m_bus;
};
