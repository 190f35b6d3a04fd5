// SPDX-License-Identifier: MIT
// Light or dark, read off the application palette as the desktop's theme sets it.
#include "qt_native_toolkit.h"
#include "support/run_task.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>
#include <optional>

using namespace fennory;

Q_DECLARE_METATYPE(fennory::Appearance)

class TestNativeToolkit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QGuiApplication::setPalette(QPalette()); }

    void appearanceFollowsThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<Appearance>("expected");
        QTest::newRow("light theme") << QColor(0xef, 0xef, 0xef) << Appearance::light;
        QTest::newRow("dark theme") << QColor(0x2a, 0x2e, 0x32) << Appearance::dark;
        QTest::newRow("tinted dark theme") << QColor(0x3b, 0x1f, 0x4a) << Appearance::dark;
        QTest::newRow("mid-grey window") << QColor(0x80, 0x80, 0x80) << Appearance::light;
        QTest::newRow("just below mid-grey") << QColor(0x7f, 0x7f, 0x7f) << Appearance::dark;
    }

    // Without a portal on the bus the palette decides, and a palette change is announced.
    void appearanceFollowsThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(Appearance, expected);
        QtNativeToolkit toolkit;
        std::optional<Appearance> announced;
        runTask(toolkit.followAppearance([&announced](Appearance appearance) { announced = appearance; }));
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        QGuiApplication::setPalette(palette);
        QCOMPARE(runTask(toolkit.appearance()), expected);
        QCOMPARE(announced, std::optional(expected));
    }
};

QTEST_MAIN(TestNativeToolkit)
#include "tst_native_toolkit.moc"
