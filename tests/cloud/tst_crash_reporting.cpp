// SPDX-License-Identifier: MIT
// Errors thrown by the program's own UI code, caught by GuardedApplication and kept as crash
// reports in the state folder, while the program goes on running.
#include "build_info.h"
#include "cloud/troublesome_widget.h"
#include "core/next_turn.h"
#include "core/spawn.h"
#include "guarded_application.h"
#include "local_crash_reporting.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestCrashReporting : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalCrashReporting> m_reporting;

    static QStringList reports()
    {
        return QDir(LocalCrashReporting::defaultFolder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }

    static QJsonObject report(const QString &name)
    {
        QFile file(LocalCrashReporting::defaultFolder() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // The hook as start-up installs it: the handler bound to the crash-reporting client.
    void installHook()
    {
        LocalCrashReporting *reporting = m_reporting.get();
        setUiErrorHandler([reporting](const UiError &error) { reporting->recordFatalUiError(error); });
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(QDir(LocalCrashReporting::defaultFolder()).removeRecursively());
        m_reporting = std::make_unique<LocalCrashReporting>(LocalCrashReporting::defaultFolder());
        installHook();
    }

    void cleanup()
    {
        setUiErrorHandler({});
    }

    void uiErrorIsReportedOnceAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("paint") << QStringLiteral("paint");
        QTest::newRow("key press") << QStringLiteral("key");
        QTest::newRow("mouse press") << QStringLiteral("mouse");
        QTest::newRow("timer callback") << QStringLiteral("timer");
    }

    void uiErrorIsReportedOnceAndTheProgramGoesOn()
    {
        QFETCH(QString, where);
        LogCapture log;
        Troublesome widget;
        widget.resize(200, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY(widget.paints > 0);

        widget.throwIn = where;
        if (where == QLatin1String("paint"))
            widget.repaint();
        else if (where == QLatin1String("key"))
            QTest::keyClick(&widget, Qt::Key_A);
        else if (where == QLatin1String("mouse"))
            QTest::mouseClick(&widget, Qt::LeftButton);
        else
            QTimer::singleShot(0, &widget, [] { throw std::runtime_error("thrown by the test in timer"); });
        QTRY_COMPARE(reports().size(), 1);

        const QJsonObject crash = report(reports().first());
        const QString description = crash.value(QLatin1String("description")).toString();
        QVERIFY2(description.startsWith(QStringLiteral("std::runtime_error: thrown by the test in ") + where),
                 qPrintable(description));
        QCOMPARE(crash.value(QLatin1String("fatal")).toBool(), true);
        QCOMPARE(crash.value(QLatin1String("version")).toString(), QStringLiteral(FENNORY_VERSION));
        QCOMPARE(crash.value(QLatin1String("build")).toString(), QStringLiteral(FENNORY_BUILD_NUMBER));
        QVERIFY(QDateTime::fromString(crash.value(QLatin1String("time")).toString(), Qt::ISODateWithMs).isValid());
        QVERIFY(!crash.value(QLatin1String("os")).toString().isEmpty());
        const QStringList trace = crash.value(QLatin1String("stackTrace")).toVariant().toStringList();
        // Taken where the error was caught, so it reaches down to the test runner that called in.
        QVERIFY2(!trace.filter(QStringLiteral("QTest::qExec")).isEmpty(), qPrintable(trace.join(u'\n')));
        QCOMPARE(log.lines().filter(QStringLiteral("UI error: ")), QStringList{QStringLiteral("UI error: ") + description});

        // Still running: the same handlers work again, and the event loop delivers.
        const int paints = widget.paints;
        const int keys = widget.keys;
        const int clicks = widget.clicks;
        widget.repaint();
        QTest::keyClick(&widget, Qt::Key_B);
        QTest::mouseClick(&widget, Qt::LeftButton);
        QCOMPARE(widget.paints, paints + 1);
        QCOMPARE(widget.keys, keys + 1);
        QCOMPARE(widget.clicks, clicks + 1);
        bool delivered = false;
        QTimer::singleShot(0, &widget, [&delivered] { delivered = true; });
        QTRY_VERIFY(delivered);
        QCOMPARE(reports().size(), 1);
    }

    void errorsBeforeTheHookAreOnlyPresented()
    {
        setUiErrorHandler({});
        LogCapture log;
        bool thrown = false;
        QTimer::singleShot(0, qApp, [&thrown] {
            thrown = true;
            throw std::logic_error("before the hook");
        });
        QTRY_VERIFY(thrown);
        QTRY_COMPARE(log.lines().filter(QStringLiteral("UI error: std::logic_error: before the hook")).size(), 1);
        QCOMPARE(reports(), QStringList());
    }

    void errorInAnUnawaitedTaskIsOnlyLogged()
    {
        LogCapture log;
        spawn([]() -> QCoro::Task<> {
            co_await nextTurn();
            throw std::runtime_error("nobody waits for this");
        }(),
              "background work");
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Unhandled error in background work: nobody waits for this")});
        QCOMPARE(reports(), QStringList());
    }

    void onlyTheNewestReportsAreKept()
    {
        QDir().mkpath(LocalCrashReporting::defaultFolder());
        for (int i = 10; i < 32; ++i) {
            QFile old(LocalCrashReporting::defaultFolder() + QStringLiteral("/crash-20200101-000000-0%1-1-1.json").arg(i));
            QVERIFY(old.open(QIODevice::WriteOnly));
        }
        bool thrown = false;
        QTimer::singleShot(0, qApp, [&thrown] {
            thrown = true;
            throw std::runtime_error("the newest");
        });
        QTRY_VERIFY(thrown);
        const QStringList kept = reports();
        QCOMPARE(kept.size(), LocalCrashReporting::kKeptReports);
        QCOMPARE(kept.first(), QStringLiteral("crash-20200101-000000-013-1-1.json"));
        QVERIFY(report(kept.last()).value(QLatin1String("description")).toString().contains(QStringLiteral("the newest")));
    }
};

int main(int argc, char *argv[])
{
    GuardedApplication application(argc, argv);
    TestCrashReporting test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_reporting.moc"
