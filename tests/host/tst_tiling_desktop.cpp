// SPDX-License-Identifier: MIT
// A tiling compositor is told by what it hands its clients: its socket, or the desktop's name.
#include "tiling_desktop.h"

#include <QTest>

using namespace fennory;

class TestTilingDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toldByTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE
        QTest::addColumn<QString>("expected");
        QTest::newRow("sway's socket") << QStringList{QStringLiteral("SWAYSOCK=/run/user/1000/sway-ipc.sock")}
                                       << QStringLiteral("sway");
        QTest::newRow("Hyprland's instance") << QStringList{QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE=abc")}
                                             << QStringLiteral("Hyprland");
        QTest::newRow("i3's socket") << QStringList{QStringLiteral("I3SOCK=/tmp/i3")} << QStringLiteral("i3");
        QTest::newRow("the desktop's name, any case")
            << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=SWAY")} << QStringLiteral("sway");
        QTest::newRow("one of the desktop's names")
            << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=river:wlroots")} << QStringLiteral("river");
        QTest::newRow("GNOME") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")} << QString();
        QTest::newRow("KDE") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=KDE")} << QString();
        QTest::newRow("a name that only contains one") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=swaylike")}
                                                       << QString();
        QTest::newRow("an empty socket") << QStringList{QStringLiteral("SWAYSOCK=")} << QString();
        QTest::newRow("nothing") << QStringList() << QString();
    }

    void toldByTheEnvironment()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, expected);
        QProcessEnvironment environment;
        for (const QString &variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QCOMPARE(tilingDesktop(environment), expected);
    }
};

QTEST_MAIN(TestTilingDesktop)
#include "tst_tiling_desktop.moc"
