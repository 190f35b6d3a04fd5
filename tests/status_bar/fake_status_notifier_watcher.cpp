// SPDX-License-Identifier: MIT
// A StatusNotifierWatcher for tests: owns org.kde.StatusNotifierWatcher on the session bus, says
// a host is registered and keeps the items that register, dropping each when its owner leaves
// the bus. Prints "ready" once it owns the name, then "registered ITEM" and "unregistered ITEM"
// as items come and go, ITEM being the bus name and object path of the item.
// Qt 6.4 reads IsStatusNotifierHostRegistered through introspection, so the properties are
// exported and listed in the introspection data.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <cstdio>

namespace fennory {

class StatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    StatusNotifierWatcher()
        : m_owners(QString(), QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration)
    {
        connect(&m_owners, &QDBusServiceWatcher::serviceUnregistered, this, &StatusNotifierWatcher::ownerLeft);
    }

    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    // An item names itself by bus name (its path is then the usual /StatusNotifierItem) or by
    // object path on the caller's connection.
    void RegisterStatusNotifierItem(const QString &service)
    {
        const bool byPath = service.startsWith(QLatin1Char('/'));
        const QString busName = byPath ? message().service() : service;
        const QString item = busName + (byPath ? service : QStringLiteral("/StatusNotifierItem"));
        if (m_items.contains(item))
            return;
        m_items.append(item);
        m_owners.addWatchedService(busName);
        report("registered", item);
        emit StatusNotifierItemRegistered(item);
    }

    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierItemUnregistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    void ownerLeft(const QString &busName)
    {
        m_owners.removeWatchedService(busName);
        const QStringList items = m_items;
        for (const QString &item : items) {
            if (item.startsWith(busName + QLatin1Char('/'))) {
                m_items.removeAll(item);
                report("unregistered", item);
                emit StatusNotifierItemUnregistered(item);
            }
        }
    }

    static void report(const char *what, const QString &item)
    {
        std::printf("%s %s\n", what, qPrintable(item));
        std::fflush(stdout);
    }

    QStringList m_items;
    QDBusServiceWatcher m_owners;
};

} // namespace fennory

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    fennory::StatusNotifierWatcher watcher;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher, QDBusConnection::ExportAllContents)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "fake_status_notifier_watcher: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_status_notifier_watcher.moc"
