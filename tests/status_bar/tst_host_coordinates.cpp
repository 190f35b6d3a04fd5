// SPDX-License-Identifier: MIT
// A host's click point, given in device pixels, lands where Qt draws at twice the scale: the
// menu opened at it appears at the icon, not twice as far from the screen's corner.
#include "host_coordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace fennory;

class TestHostCoordinates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0); }

    void hostPointsAreScaled_data()
    {
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<QPoint>("logical");
        QTest::newRow("corner") << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("a top panel's icon") << QPoint(100, 40) << QPoint(50, 20);
        QTest::newRow("near the far corner") << QPoint(1598, 1198) << QPoint(799, 599);
        QTest::newRow("on no screen") << QPoint(3000, 100) << QPoint(1500, 50);
    }

    void hostPointsAreScaled()
    {
        QFETCH(QPoint, device);
        QFETCH(QPoint, logical);
        QCOMPARE(logicalPointOfHost(device), logical);
    }
};

int main(int argc, char **argv)
{
    // The offscreen screen is 800 × 600 device pixels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication application(argc, argv);
    TestHostCoordinates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_coordinates.moc"
