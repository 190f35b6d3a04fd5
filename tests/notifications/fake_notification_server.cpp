// SPDX-License-Identifier: MIT
// A notification server for tests: owns org.freedesktop.Notifications on the session bus,
// answers like a desktop's server would and appends every call it receives to RECORD-FILE as
// one JSON object a line, written before the call is answered.
// Usage: fake_notification_server RECORD-FILE. Prints "ready" once it owns the name.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace fennory {

class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationServer(const QString &recordPath)
        : m_records(recordPath)
    {
    }

    bool openRecords() { return m_records.open(QIODevice::WriteOnly | QIODevice::Append); }

    // Notify answers wait until releaseReplies(), so a client can act before it has its ids.
    void holdReplies() { m_holding = true; }

    void releaseReplies()
    {
        m_holding = false;
        for (const QDBusMessage &reply : std::as_const(m_held))
            QDBusConnection::sessionBus().send(reply);
        m_held.clear();
    }

    // The server's own close: expiry, a click on the close button.
    void closeOnItsOwn(uint id, uint reason)
    {
        if (m_open.remove(id))
            emit NotificationClosed(id, reason);
    }

    QList<uint> openIds() const
    {
        QList<uint> ids = m_open.values();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        const uint id = replacesId != 0 && m_open.contains(replacesId) ? replacesId : m_nextId++;
        m_open.insert(id);
        QJsonObject hintValues;
        QJsonObject hintSignatures;
        for (auto hint = hints.begin(); hint != hints.end(); ++hint) {
            hintValues.insert(hint.key(), QJsonValue::fromVariant(hint.value()));
            hintSignatures.insert(hint.key(), QString::fromLatin1(QDBusMetaType::typeToSignature(hint.value().metaType())));
        }
        record({{QStringLiteral("method"), QStringLiteral("Notify")},
                {QStringLiteral("appName"), appName},
                {QStringLiteral("replacesId"), qint64(replacesId)},
                {QStringLiteral("appIcon"), appIcon},
                {QStringLiteral("summary"), summary},
                {QStringLiteral("body"), body},
                {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
                {QStringLiteral("hints"), hintValues},
                {QStringLiteral("hintSignatures"), hintSignatures},
                {QStringLiteral("expireTimeout"), expireTimeout},
                {QStringLiteral("id"), qint64(id)}});
        if (m_holding) {
            setDelayedReply(true);
            m_held.append(message().createReply(id));
        }
        return id;
    }

    void CloseNotification(uint id)
    {
        record({{QStringLiteral("method"), QStringLiteral("CloseNotification")}, {QStringLiteral("id"), qint64(id)}});
        closeOnItsOwn(id, 3);
    }

    QStringList GetCapabilities()
    {
        record({{QStringLiteral("method"), QStringLiteral("GetCapabilities")}});
        return {QStringLiteral("body"), QStringLiteral("fake-capability")};
    }

    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        record({{QStringLiteral("method"), QStringLiteral("GetServerInformation")}});
        vendor = QStringLiteral("Fennory tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-notification-server");
    }

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &actionKey);

private:
    void record(QJsonObject call)
    {
        call.insert(QStringLiteral("sender"), message().service());
        m_records.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
        m_records.flush();
    }

    QFile m_records;
    QSet<uint> m_open;
    uint m_nextId = 1;
    bool m_holding = false;
    QList<QDBusMessage> m_held;
};

// What the tests ask of the server beyond the protocol; kept off the notification interface.
class ServerControl : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fennory.tests.NotificationServer")

public:
    explicit ServerControl(NotificationServer *server)
        : m_server(server)
    {
    }

public Q_SLOTS:
    void HoldReplies() { m_server->holdReplies(); }
    void ReleaseReplies() { m_server->releaseReplies(); }
    void Close(uint id, uint reason) { m_server->closeOnItsOwn(id, reason); }
    QList<uint> OpenNotifications() { return m_server->openIds(); }
    // Answered after everything the server sent before it: a client that has this answer
    // has also received those messages.
    void Ping() {}

private:
    NotificationServer *m_server;
};

} // namespace fennory

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_notification_server RECORD-FILE\n");
        return 2;
    }
    fennory::NotificationServer server(QString::fromLocal8Bit(argv[1]));
    fennory::ServerControl control(&server);
    if (!server.openRecords()) {
        std::fprintf(stderr, "fake_notification_server: cannot write %s\n", argv[1]);
        return 1;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server, exported)
        || !bus.registerObject(QStringLiteral("/org/fennory/tests/NotificationServer"), &control, exported)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake_notification_server: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_notification_server.moc"
