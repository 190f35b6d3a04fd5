// SPDX-License-Identifier: MIT
// The status-bar icon and menu as our StatusNotifierItem, on a private bus with a
// recording StatusNotifierWatcher and on a private X server, driven the way a status bar and a
// user would: Activate and ContextMenu over D-Bus, clicks on the menu with xdotool.
#include "core/plugin_registry.h"
#include "qt_status_bar_service.h"
#include "services/system_tray.h"
#include "status_bar_fakes.h"
#include "status_bar_session.h"
#include "support/contrast.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace fennory;

// The menu the status bar opened, if one is open.
// Why the icon cannot be read on a panel of colour `panel`, or nothing. Readable means: the
// icon's main colour (its most common opaque one) stands out from the panel at 3:1 or more, and
// the second most common, the sign drawn on it, stands out from the main colour at 3:1 or more.
static QString readabilityProblem(const QImage &icon, const QColor &panel)
{
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                ++counts[pixel];
        }
    }
    QList<std::pair<int, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    if (ranked.size() < 2)
        return QStringLiteral("fewer than two opaque colours");
    const QColor main = QColor::fromRgba(ranked.at(0).second);
    const QColor sign = QColor::fromRgba(ranked.at(1).second);
    if (contrastRatio(main, panel) < 3)
        return QStringLiteral("%1 against the panel is %2:1").arg(main.name()).arg(contrastRatio(main, panel), 0, 'f', 2);
    if (contrastRatio(main, sign) < 3)
        return QStringLiteral("the sign %1 against %2 is %3:1").arg(sign.name(), main.name()).arg(contrastRatio(main, sign), 0, 'f', 2);
    return {};
}

static QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

class TestStatusNotifierItem : public QObject
{
    Q_OBJECT

    FakeStatusNotifierWatcher m_watcher;
    QWidget m_window;
    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingApplicationExit> m_exit = std::make_shared<RecordingApplicationExit>();
    QString m_item;

    // A left click on the icon, as a StatusNotifier host sends it; returns the menu it opened.
    QMenu *activate()
    {
        const QDBusMessage answer = callItem(m_item, QStringLiteral("Activate"), {10, 10});
        if (answer.type() != QDBusMessage::ReplyMessage)
            qWarning() << "Activate failed:" << answer.errorMessage();
        return openMenu();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before the first icon: Qt looks for a StatusNotifier host only once.
        QVERIFY(m_watcher.start());
        m_window.setWindowTitle(QStringLiteral("main window"));
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<StatusBarService>(QStringLiteral("status_bar"), std::make_shared<QtStatusBarService>(&m_window));
        registry.add<AnalyticsClient>(QStringLiteral("analytics"), m_analytics);
        registry.add<ApplicationExit>(QStringLiteral("application_exit"), m_exit);

        runTask(initSystemTray(true));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), 1, kHelperWaitMs);
        m_item = m_watcher.items().first();
    }

    void cleanup()
    {
        if (QMenu *menu = openMenu())
            menu->close();
        m_window.hide();
        m_analytics->names.clear();
        m_exit->requests.clear();
    }

    void cleanupTestCase()
    {
        PluginRegistry::instance().clear();
    }

    void itemShowsOurIconWithoutTooltipOrDbusMenu()
    {
        // With a watcher on the bus, no XEmbed icon besides the item.
        QVERIFY(m_window.findChildren<QSystemTrayIcon *>().isEmpty());
        QCOMPARE(itemProperty(m_item, QStringLiteral("Title")).toString(), QGuiApplication::applicationDisplayName());
        QCOMPARE(itemProperty(m_item, QStringLiteral("IconName")).toString(), QString());
        const QList<QImage> pixmaps = iconPixmaps(itemProperty(m_item, QStringLiteral("IconPixmap")));
        int checked = 0;
        for (const QImage &pixmap : pixmaps) {
            // Small renderings blend the sign's strokes entirely; the design shows at full size.
            if (pixmap.width() < 32)
                continue;
            ++checked;
            // A light panel, xfce4-panel's dark one, and the extremes.
            for (const QRgb panel : {0xFFF0F0F0u, 0xFF2B2B2Bu, 0xFFFFFFFFu, 0xFF000000u}) {
                const QString problem = readabilityProblem(pixmap, QColor::fromRgba(panel));
                QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1 px on %2: %3")
                                                           .arg(pixmap.width())
                                                           .arg(QColor::fromRgba(panel).name(), problem)));
            }
        }
        QVERIFY2(checked > 0, "no IconPixmap entry of 32 px or more");

        // Hosts open an exported menu by themselves on a right click: the item names none, not
        // even a path without an object behind it, so they ask the item (ContextMenu) instead.
        QVERIFY(!itemProperty(m_item, QStringLiteral("Menu")).isValid());
        QCOMPARE(itemProperty(m_item, QStringLiteral("ItemIsMenu")).toBool(), false);
        const QDBusArgument toolTip = itemProperty(m_item, QStringLiteral("ToolTip")).value<QDBusArgument>();
        QString iconName;
        QString title;
        QString text;
        toolTip.beginStructure();
        toolTip >> iconName;
        toolTip.beginArray();
        while (!toolTip.atEnd()) {
            qint32 width = 0;
            qint32 height = 0;
            QByteArray pixels;
            toolTip.beginStructure();
            toolTip >> width >> height >> pixels;
            toolTip.endStructure();
        }
        toolTip.endArray();
        toolTip >> title >> text;
        toolTip.endStructure();
        QCOMPARE(title, QString());
        QCOMPARE(text, QString());
    }

    void leftClickOpensTheMenuOnly()
    {
        LogCapture log;
        ShownMenus shown;
        QMenu *menu = activate();
        QVERIFY2(menu, "Activate opened no menu");
        QCOMPARE(shown.menus, QList<QPointer<QMenu>>{menu});
        QStringList labels;
        for (const QAction *action : menu->actions()) {
            QVERIFY(action->isEnabled());
            QVERIFY(!action->menu());
            QVERIFY(!action->isCheckable());
            QVERIFY(action->icon().isNull());
            labels.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                      QStringLiteral("Quit Fennory")}));
        QVERIFY(!m_window.isVisible());
        QCOMPARE(log.count(QStringLiteral("eventName: click")), 1);
    }

    void rightClickShowsTheWindowOnly()
    {
        LogCapture log;
        ShownMenus shown;
        const QDBusMessage answer = callItem(m_item, QStringLiteral("ContextMenu"), {10, 10});
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
        QVERIFY(m_window.isVisible());
        QVERIFY2(shown.menus.isEmpty(), "a right click opened a menu");
        QCOMPARE(log.count(QStringLiteral("eventName: right-click")), 1);
    }

    void entriesClickedOnScreen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shownAfter");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("exitRequests");
        QTest::newRow("Show") << QStringLiteral("Show") << false << true << QStringLiteral("show_from_tray")
                              << QStringLiteral("Show the main window") << QStringList();
        QTest::newRow("Hide") << QStringLiteral("Hide") << true << false << QStringLiteral("hide_from_tray")
                              << QStringLiteral("Hide the main window") << QStringList();
        QTest::newRow("Quit Fennory") << QStringLiteral("Quit Fennory") << true << false
                                      << QStringLiteral("quit_from_tray") << QStringLiteral("Quit the application.")
                                      << QStringList{QStringLiteral("SystemNavigator.pop")};
    }

    void entriesClickedOnScreen()
    {
        QFETCH(QString, entry);
        QFETCH(bool, shownBefore);
        QFETCH(bool, shownAfter);
        QFETCH(QString, event);
        QFETCH(QString, line);
        QFETCH(QStringList, exitRequests);
        m_window.setVisible(shownBefore);
        LogCapture log;
        QMenu *menu = activate();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QList<QAction *> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&entry](const QAction *candidate) { return candidate->text() == entry; });
        QVERIFY(action != actions.end());

        QVERIFY(clickAt(menu->mapToGlobal(menu->actionGeometry(*action).center())));
        QTRY_COMPARE_WITH_TIMEOUT(m_analytics->names, QStringList{event}, kHelperWaitMs);
        QCOMPARE(m_window.isVisible(), shownAfter);
        QCOMPARE(log.count(line), 1);
        QCOMPARE(m_exit->requests, exitRequests);
        QVERIFY(!openMenu());
    }

    // Last: the item is gone afterwards.
    void disabledRemovesTheItem()
    {
        runTask(initSystemTray(false));
        QTRY_VERIFY_WITH_TIMEOUT(m_watcher.items().isEmpty(), kHelperWaitMs);
    }
};

QTEST_MAIN(TestStatusNotifierItem)
#include "tst_status_notifier_item.moc"
