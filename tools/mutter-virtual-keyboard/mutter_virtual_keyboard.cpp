// SPDX-License-Identifier: MIT
// mutter-virtual-keyboard: gives a headless Mutter a keyboard. Its seat has none, so no client
// gets focus and no focused copy is possible. A remote-desktop session on Mutter's bus (the
// session bus in DBUS_SESSION_BUS_ADDRESS) adds a virtual keyboard at its first key event; the
// keyboard lives as long as our connection, so the program stays until it is ended. Prints
// "ready" once the key went out.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>

#include <cstdio>

static const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
static constexpr uint kShiftKeysym = 0xffe1;

static QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// One press and release of Shift: the first key event is what adds the keyboard to the seat.
static bool tap(const QString &session)
{
    for (const bool pressed : {true, false}) {
        const QDBusMessage reply = call(session, kService + QStringLiteral(".Session"),
                                        QStringLiteral("NotifyKeyboardKeysym"), {kShiftKeysym, pressed});
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "mutter-virtual-keyboard: key: %s\n", qPrintable(reply.errorMessage()));
            return false;
        }
    }
    return true;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Mutter takes its bus name while it starts: ask for up to ten seconds.
    QDBusMessage created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService, QStringLiteral("CreateSession"));
        if (created.type() == QDBusMessage::ReplyMessage || created.errorName() != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            break;
        QThread::msleep(100);
    }
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty()) {
        std::fprintf(stderr, "mutter-virtual-keyboard: CreateSession: %s\n", qPrintable(created.errorMessage()));
        return 1;
    }
    const QString session = created.arguments().constFirst().value<QDBusObjectPath>().path();
    const QDBusMessage started = call(session, kService + QStringLiteral(".Session"), QStringLiteral("Start"));
    if (started.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "mutter-virtual-keyboard: Start: %s\n", qPrintable(started.errorMessage()));
        return 1;
    }
    if (!tap(session))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    return application.exec();
}
