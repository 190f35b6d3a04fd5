// SPDX-License-Identifier: MIT
// Reopening: which windows a reopen request brings back, on a real X server.
#include "app_delegate.h"
#include "main_app_window.h"

#include <QtTest>

// Derived from the main window: its own Q_OBJECT gives it its own class name.
class DerivedWindow : public MainAppWindow
{
    Q_OBJECT
};

class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reopenShowsExactlyTheMainWindow_data()
    {
        QTest::addColumn<QString>("alreadyShowing");
        QTest::addColumn<bool>("reopens");
        QTest::newRow("no window shows") << QString() << true;
        QTest::newRow("another window shows") << QStringLiteral("window") << false;
        QTest::newRow("only a window the window manager ignores shows") << QStringLiteral("unmanaged") << true;
    }

    void reopenShowsExactlyTheMainWindow()
    {
        QFETCH(QString, alreadyShowing);
        QFETCH(bool, reopens);
        MainAppWindow main;
        DerivedWindow derived;
        QWidget other;
        // Like the XEmbed status-bar icon: a top-level widget outside the window manager's care.
        QWidget unmanaged(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        unmanaged.resize(22, 22);
        if (alreadyShowing == QLatin1String("window"))
            other.show();
        if (alreadyShowing == QLatin1String("unmanaged"))
            unmanaged.show();

        AppDelegate delegate;
        delegate.reopen();

        QCOMPARE(main.isVisible(), reopens);
        QVERIFY(!derived.isVisible());
        QCOMPARE(other.isVisible(), alreadyShowing == QLatin1String("window"));
        if (reopens)
            QVERIFY(QTest::qWaitForWindowActive(&main));
    }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_app_delegate.moc"
