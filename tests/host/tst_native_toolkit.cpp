// SPDX-License-Identifier: MIT
// Light or dark, read off the application palette as the desktop's theme sets it.
#include "native_toolkit/qt_native_toolkit.h"
#include "support/run_task.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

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
        QTest::addColumn<QColor>("text");
        QTest::addColumn<Appearance>("expected");
        QTest::newRow("light theme") << QColor(0xef, 0xef, 0xef) << QColor(0x23, 0x26, 0x29) << Appearance::light;
        QTest::newRow("dark theme") << QColor(0x2a, 0x2e, 0x32) << QColor(0xfc, 0xfc, 0xfc) << Appearance::dark;
        QTest::newRow("tinted dark theme") << QColor(0x3b, 0x1f, 0x4a) << QColor(0xd8, 0xc8, 0xe8) << Appearance::dark;
        QTest::newRow("mid-grey window, black text") << QColor(0x80, 0x80, 0x80) << QColor(0, 0, 0) << Appearance::light;
        QTest::newRow("mid-grey window, white text") << QColor(0x80, 0x80, 0x80) << QColor(0xff, 0xff, 0xff) << Appearance::dark;
    }

    void appearanceFollowsThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        QFETCH(Appearance, expected);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        QGuiApplication::setPalette(palette);
        QtNativeToolkit toolkit;
        QCOMPARE(runTask(toolkit.appearance()), expected);
    }

    void accentIsTheHighlight()
    {
        QPalette palette;
        palette.setColor(QPalette::Highlight, QColor(0x8a, 0x2b, 0xe2));
        QGuiApplication::setPalette(palette);
        QtNativeToolkit toolkit;
        QCOMPARE(runTask(toolkit.accentColour()), QColor(0x8a, 0x2b, 0xe2));
    }
};

QTEST_MAIN(TestNativeToolkit)
#include "tst_native_toolkit.moc"
