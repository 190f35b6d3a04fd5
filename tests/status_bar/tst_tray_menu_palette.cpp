// SPDX-License-Identifier: MIT
// The status-bar menu wears the main window's colours, also when they change while it exists.
#include "qt_status_bar_service.h"
#include "support/run_task.h"

#include <QDir>
#include <QMenu>
#include <QtTest>

using fennory::QtStatusBarService;
using fennory::StatusBarMenuItem;

static QPalette paletteOf(const QColor &window, const QColor &text)
{
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

class TestTrayMenuPalette : public QObject
{
    Q_OBJECT

    // Checks the menu's colours and how it draws with them, and keeps a picture of it.
    static void expectDrawnIn(QMenu *menu, const QPalette &palette, const QString &name)
    {
        QCOMPARE(menu->palette().color(QPalette::Window), palette.color(QPalette::Window));
        QCOMPARE(menu->palette().color(QPalette::WindowText), palette.color(QPalette::WindowText));
        menu->adjustSize();
        const QImage picture = menu->grab().toImage();
        // Below the last entry, where only the menu's ground shows: as dark or as light as the window.
        const int ground = picture.pixelColor(picture.width() / 2, picture.height() - 3).lightness();
        const int window = palette.color(QPalette::Window).lightness();
        QVERIFY2(qAbs(ground - window) < 40, qPrintable(QStringLiteral("ground %1, window %2").arg(ground).arg(window)));
        QDir().mkpath(QStringLiteral(FENNORY_SCREENSHOT_DIR));
        picture.save(QStringLiteral(FENNORY_SCREENSHOT_DIR "/tray-menu-%1.png").arg(name));
    }

private Q_SLOTS:
    void menuFollowsTheMainWindowsPalette()
    {
        QWidget window;
        const QPalette dark = paletteOf(QColor(0x32, 0x32, 0x32), Qt::white);
        window.setPalette(dark);
        QtStatusBarService service(&window);
        using Kind = StatusBarMenuItem::Kind;
        runTask(service.buildMenu(1, {{Kind::item, QStringLiteral("Show"), true},
                                      {Kind::item, QStringLiteral("Hide"), true},
                                      {Kind::separator, QString(), true},
                                      {Kind::item, QStringLiteral("Quit Fennory"), true}}));
        const QList<QMenu *> menus = window.findChildren<QMenu *>();
        QCOMPARE(menus.size(), 1);
        expectDrawnIn(menus.first(), dark, QStringLiteral("dark"));

        const QPalette light = paletteOf(QColor(0xEC, 0xEC, 0xEC), Qt::black);
        window.setPalette(light);
        expectDrawnIn(menus.first(), light, QStringLiteral("light"));
    }
};

QTEST_MAIN(TestTrayMenuPalette)
#include "tst_tray_menu_palette.moc"
