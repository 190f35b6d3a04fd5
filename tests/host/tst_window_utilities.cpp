// SPDX-License-Identifier: MIT
// The main window's state and appearance as the window utilities report them, on a real X server.
#include "core/platform_error.h"
#include "support/run_task.h"
#include "widget_window_utilities.h"

#include <QApplication>
#include <QtTest>

using namespace fennory;

Q_DECLARE_METATYPE(fennory::Appearance)

static QPalette paletteOf(Appearance appearance)
{
    QPalette palette;
    const bool dark = appearance == Appearance::dark;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xf0, 0xf0, 0xf0) : QColor(0x20, 0x20, 0x20));
    return palette;
}

class TestWindowUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateFollowsTheWindow()
    {
        QWidget window;
        WidgetWindowUtilities utilities(&window);
        QCOMPARE(runTask(utilities.state()), WindowState{});

        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(runTask(utilities.state()), (WindowState{.visible = true, .active = true, .fullScreen = false}));

        window.showFullScreen();
        QCOMPARE(runTask(utilities.state()).fullScreen, true);
        window.showNormal();
        QCOMPARE(runTask(utilities.state()).fullScreen, false);

        window.hide();
        QCOMPARE(runTask(utilities.state()), WindowState{});
    }

    void appearanceIsTheWindowsOwn_data()
    {
        QTest::addColumn<Appearance>("window");
        QTest::newRow("dark window in a light application") << Appearance::dark;
        QTest::newRow("light window in a dark application") << Appearance::light;
    }

    void appearanceIsTheWindowsOwn()
    {
        QFETCH(Appearance, window);
        const Appearance application = window == Appearance::dark ? Appearance::light : Appearance::dark;
        QApplication::setPalette(paletteOf(application));
        QWidget widget;
        widget.setPalette(paletteOf(window));
        WidgetWindowUtilities utilities(&widget);
        QCOMPARE(runTask(utilities.appearance()), window);
        QApplication::setPalette(QPalette());
    }

    void failsOnceTheWindowIsGone()
    {
        auto *window = new QWidget;
        WidgetWindowUtilities utilities(window);
        delete window;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(utilities.state()));
    }
};

QTEST_MAIN(TestWindowUtilities)
#include "tst_window_utilities.moc"
