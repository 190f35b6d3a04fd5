// SPDX-License-Identifier: MIT
// The Mac application's place in the Dock follows its main window: in while the window shows,
// out as soon as it leaves the screen, whether hidden (the status-bar menu's Hide) or closed.
// Read from the stand-in of the AppKit calls.
#include "activation_policy.h"
#include "main_app_window.h"

#include <QtTest>

using mac::ActivationPolicy;

Q_DECLARE_METATYPE(ActivationPolicy)

class TestMacActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leavingTheScreenLeavesTheDock_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<ActivationPolicy>("expected");
        QTest::newRow("hidden") << QStringLiteral("hide") << ActivationPolicy::accessory;
        QTest::newRow("closed") << QStringLiteral("close") << ActivationPolicy::accessory;
        // A minimised window waits in the Dock, so the application stays there.
        QTest::newRow("minimised") << QStringLiteral("minimise") << ActivationPolicy::regular;
    }

    void leavingTheScreenLeavesTheDock()
    {
        QFETCH(QString, leave);
        QFETCH(ActivationPolicy, expected);
        MainAppWindow window;
        // Hiding a window that never showed asks nothing of AppKit (each row ends shown).
        const ActivationPolicy before = mac::standInActivationPolicy();
        QVERIFY(before != ActivationPolicy::accessory);
        window.setVisible(false);
        QCOMPARE(mac::standInActivationPolicy(), before);

        const int activations = mac::standInActivations();
        window.show();
        QCOMPARE(mac::standInActivationPolicy(), ActivationPolicy::regular);
        QCOMPARE(mac::standInActivations(), activations + 1);

        if (leave == QLatin1String("hide"))
            window.hide();
        else if (leave == QLatin1String("close"))
            QVERIFY(window.close());
        else
            window.showMinimized();
        QCOMPARE(mac::standInActivationPolicy(), expected);
        QCOMPARE(window.isVisible(), leave == QLatin1String("minimise"));

        // Shown again, it is back in the Dock and active.
        window.showNormal();
        QCOMPARE(mac::standInActivationPolicy(), ActivationPolicy::regular);
    }
};

QTEST_MAIN(TestMacActivation)
#include "tst_mac_activation.moc"
