// SPDX-License-Identifier: MIT
// The built Fennory on a private X server and bus with a StatusNotifierWatcher: a left click on
// its status item shows its window, and "Quit Fennory" picked in the menu a host reads from it
// ends the program cleanly.
#include "status_bar_session.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QtTest>

// The program's settings file, where the program reads it.
static bool writeSettings(const QByteArray &content)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/fennory");
    QFile file(folder + QStringLiteral("/settings.ini"));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What the program printed so far, left in place for the next look.
static QString output(QProcess &process)
{
    return QString::fromUtf8(process.peek(process.bytesAvailable()));
}

// The process that owns the item's bus connection.
static qint64 itemProcess(const QString &item)
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(item.section(QLatin1Char('/'), 0, 0));
    return pid.isValid() ? qint64(pid.value()) : -1;
}

class TestStatusBarQuit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quitEntryEndsTheProgram()
    {
        FakeStatusNotifierWatcher watcher;
        QVERIFY(watcher.start());
        // The main window stays hidden, so the menu is the program's only window on screen.
        QVERIFY(writeSettings("[General]\nshow_main_window=false\n"));

        QProcess fennory;
        fennory.setProcessChannelMode(QProcess::MergedChannels);
        fennory.start(QStringLiteral(FENNORY), {});
        QVERIFY(fennory.waitForStarted(kHelperWaitMs));
        const QString pid = QString::number(fennory.processId());
        const auto ours = [&watcher, &fennory] {
            QStringList items = watcher.items();
            items.removeIf([&fennory](const QString &item) { return itemProcess(item) != fennory.processId(); });
            return items;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(ours().size() == 1, qPrintable(output(fennory)), kHelperWaitMs);

        QCOMPARE(callItem(ours().first(), QStringLiteral("Activate"), {0, 0}).type(), QDBusMessage::ReplyMessage);
        const std::optional<QString> window = xdotool(
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid});
        QVERIFY2(window && !window->contains(QLatin1Char('\n')), "the program should show exactly one window");
        QCOMPARE(xdotool({QStringLiteral("getwindowname"), *window}), std::optional(QStringLiteral("Fennory - Clean Formatting")));

        MenuHost host(ours().first());
        const int quit = host.idOf(QStringLiteral("Quit Fennory"));
        QVERIFY2(quit > 0, qPrintable(host.labels().join(QLatin1Char(','))));
        QCOMPARE(host.click(quit).type(), QDBusMessage::ReplyMessage);

        QVERIFY2(fennory.waitForFinished(kHelperWaitMs), qPrintable(output(fennory)));
        const QString log = output(fennory);
        QCOMPARE(fennory.exitStatus(), QProcess::NormalExit);
        QCOMPARE(fennory.exitCode(), 0);
        QVERIFY2(log.split(QLatin1Char('\n')).contains(QStringLiteral("Quit the application.")), qPrintable(log));

        QFile analytics(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/fennory/analytics.jsonl"));
        QVERIFY(analytics.open(QIODevice::ReadOnly));
        QVERIFY(analytics.readAll().contains("\"name\":\"quit_from_tray\""));
    }
};

QTEST_MAIN(TestStatusBarQuit)
#include "tst_status_bar_quit.moc"
