// SPDX-License-Identifier: MIT
#include "portal_fixture.h"
#include "qt_native_toolkit.h"
#include "support/run_task.h"
#include "theme.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using namespace fennory;

Q_DECLARE_METATYPE(fennory::Brightness)

namespace {
QPalette paletteOf(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xf0, 0xf0, 0xf0));
    return palette;
}
} // namespace

// Counts the portal's announcements as the program's own connection receives them, so that a
// test knows when the theme has been told of all of them.
class AnnouncementCounter : public QObject
{
    Q_OBJECT
public:
    AnnouncementCounter()
    {
        QDBusConnection::sessionBus().connect(QString(), PortalFixture::path,
                                              QStringLiteral("org.freedesktop.portal.Settings"),
                                              QStringLiteral("SettingChanged"), this, SLOT(receive()));
    }

Q_SIGNALS:
    void received();

private Q_SLOTS:
    void receive() { Q_EMIT received(); }
};

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QApplication::setPalette(paletteOf(false)); }

    void startsFromThePortal_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<int>("scheme"); // -1: the portal does not know the setting
        QTest::addColumn<bool>("doubleWrapped");
        QTest::addColumn<bool>("darkPalette");
        QTest::addColumn<Brightness>("expected");
        QTest::newRow("dark over a light palette") << true << 1 << false << false << Brightness::Dark;
        QTest::newRow("light over a dark palette") << true << 2 << false << true << Brightness::Light;
        QTest::newRow("dark, older portal") << true << 1 << true << false << Brightness::Dark;
        QTest::newRow("no preference, dark palette") << true << 0 << false << true << Brightness::Dark;
        QTest::newRow("no preference, light palette") << true << 0 << false << false << Brightness::Light;
        QTest::newRow("unknown setting, dark palette") << true << -1 << false << true << Brightness::Dark;
        QTest::newRow("no portal, dark palette") << false << 1 << false << true << Brightness::Dark;
        QTest::newRow("no portal, light palette") << false << 1 << false << false << Brightness::Light;
    }

    void startsFromThePortal()
    {
        QFETCH(bool, portal);
        QFETCH(int, scheme);
        QFETCH(bool, doubleWrapped);
        QFETCH(bool, darkPalette);
        QFETCH(Brightness, expected);
        PortalFixture fixture(QStringLiteral("portal-start"));
        if (scheme >= 0)
            fixture.colorScheme = uint(scheme);
        fixture.doubleWrapped = doubleWrapped;
        if (portal)
            QVERIFY(fixture.publish());
        QApplication::setPalette(paletteOf(darkPalette));

        AppTheme theme;
        QCOMPARE(theme.mode(), ThemeMode::System);
        const auto toolkit = std::make_shared<QtNativeToolkit>();
        runTask(theme.followDesktop(*toolkit));
        QCOMPARE(theme.brightness(), expected);
        QCOMPARE(theme.secondaryTextColor(),
                 expected == Brightness::Dark ? QColor(0xFF98989D) : QColor(0xFF8E8E93));
    }

    void followsAnnouncedChanges()
    {
        PortalFixture fixture(QStringLiteral("portal-changes"));
        fixture.colorScheme = 1;
        QVERIFY(fixture.publish());
        AnnouncementCounter counter;
        QSignalSpy announcements(&counter, &AnnouncementCounter::received);
        AppTheme theme;
        const auto toolkit = std::make_shared<QtNativeToolkit>();
        runTask(theme.followDesktop(*toolkit));
        QCOMPARE(theme.brightness(), Brightness::Dark);
        QSignalSpy changes(&theme, &AppTheme::changed);

        // Other settings are not the colour scheme; repeating the scheme in force changes nothing.
        fixture.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 2);
        fixture.announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
        fixture.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        fixture.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
        while (announcements.size() < 4)
            QVERIFY(announcements.wait());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(theme.brightness(), Brightness::Light);

        fixture.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        while (announcements.size() < 5)
            QVERIFY(announcements.wait());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(theme.brightness(), Brightness::Dark);
    }

    void paletteDecidesOnlyWithoutAPreference_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<Brightness>("expected");
        QTest::newRow("no preference") << 0 << Brightness::Dark;
        QTest::newRow("light chosen") << 2 << Brightness::Light;
    }

    void paletteDecidesOnlyWithoutAPreference()
    {
        QFETCH(int, scheme);
        QFETCH(Brightness, expected);
        PortalFixture fixture(QStringLiteral("portal-palette"));
        fixture.colorScheme = uint(scheme);
        QVERIFY(fixture.publish());
        AppTheme theme;
        const auto toolkit = std::make_shared<QtNativeToolkit>();
        runTask(theme.followDesktop(*toolkit));
        QCOMPARE(theme.brightness(), Brightness::Light);
        QSignalSpy changes(&theme, &AppTheme::changed);

        QApplication::setPalette(paletteOf(true));
        QCOMPARE(theme.brightness(), expected);
        QCOMPARE(changes.size(), expected == Brightness::Dark ? 1 : 0);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
