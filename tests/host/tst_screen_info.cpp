// SPDX-License-Identifier: MIT
// Displays and the pointer as the screen information reports them, checked against the X server.
#include "qt_screen_info.h"
#include "support/run_task.h"

#include <QCursor>
#include <QGuiApplication>
#include <QtTest>
#include <xcb/xcb.h>

using namespace fennory;

class TestScreenInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theServersScreenIsThePrimaryDisplay()
    {
        // The root window as the server describes it; the test server has one screen.
        xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

        QtScreenInfo info;
        const QList<DisplayInfo> displays = runTask(info.displays());
        QCOMPARE(displays.size(), 1);
        const DisplayInfo &display = displays.first();
        QVERIFY(display.primary);
        QCOMPARE(display.geometry, QRect(0, 0, root->width_in_pixels, root->height_in_pixels));
        QVERIFY(display.geometry.contains(display.availableGeometry));
        QVERIFY(!display.name.isEmpty());
    }

    void cursorPositionFollowsThePointer_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(517, 233);
        QTest::newRow("bottom right") << QPoint(1279, 799);
    }

    void cursorPositionFollowsThePointer()
    {
        QFETCH(QPoint, position);
        QCursor::setPos(position);
        QtScreenInfo info;
        QCOMPARE(runTask(info.cursorPosition()), position);
    }
};

QTEST_MAIN(TestScreenInfo)
#include "tst_screen_info.moc"
