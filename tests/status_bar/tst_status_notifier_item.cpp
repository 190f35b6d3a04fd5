// SPDX-License-Identifier: MIT
// The status-bar icon and menu as our StatusNotifierItem, on a private bus with a
// recording StatusNotifierWatcher and on a private X server, driven the way a status bar and a
// user would: the exported menu read and clicked over a host's own bus connection, Activate
// and ContextMenu over D-Bus, clicks on our own menu with xdotool.
#include "core/plugin_registry.h"
#include "dbus_menu_types.h"
#include "qt_status_bar_service.h"
#include "services/restore_point.h"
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
#include <QScreen>
#include <QSet>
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

    // A right click on the icon from a host that draws no menu; returns the menu it opened.
    QMenu *contextMenu(const QPoint &at = {10, 10})
    {
        const QDBusMessage answer = callItem(m_item, QStringLiteral("ContextMenu"), {at.x(), at.y()});
        if (answer.type() != QDBusMessage::ReplyMessage)
            qWarning() << "ContextMenu failed:" << answer.errorMessage();
        return openMenu();
    }

    // The first text of the item's ToolTip: its title.
    QString toolTipTitle()
    {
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
        return title;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before the first icon: Qt looks for a StatusNotifier host only once.
        QVERIFY(m_watcher.start());
        m_window.setWindowTitle(QStringLiteral("main window"));
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<StatusBarService>(std::make_shared<QtStatusBarService>(&m_window));
        registry.add<AnalyticsClient>(m_analytics);
        registry.add<ApplicationExit>(m_exit);
        // The icon's look follows the pause setting, read when the icon is made.
        registry.add<PreferencesStore>(std::make_shared<FakePreferencesStore>());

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

    void itemShowsOurIconNamedWithItsMenu()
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

        // GNOME's AppIndicator extension keeps only an item with an Id and a menu object that exists.
        QCOMPARE(itemProperty(m_item, QStringLiteral("Id")).toString(), QStringLiteral("Fennory"));
        QCOMPARE(itemProperty(m_item, QStringLiteral("ItemIsMenu")).toBool(), false);
        MenuHost host(m_item);
        QCOMPARE(host.menuPath(), QStringLiteral("/MenuBar"));
        QVERIFY(host.layout());
        QCOMPARE(toolTipTitle(), QStringLiteral("Fennory"));
    }

    void exportedMenuAsAHostReadsIt()
    {
        MenuHost host(m_item);
        QString signature;
        uint revision = 0;
        const std::optional<MenuHost::Entry> root = host.layout(&revision, &signature);
        QVERIFY(root);
        QCOMPARE(signature, QStringLiteral("u(ia{sv}av)"));
        QCOMPARE(root->id, 0);
        QCOMPARE(root->properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
        QCOMPARE(host.labels(), (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                             QStringLiteral("Clean Clipboard Now"), QStringLiteral("Restore Formatting"), QStringLiteral("Pause Cleaning"),
                                             QStringLiteral("--"), QStringLiteral("Quit Fennory")}));
        QSet<int> ids;
        for (const MenuHost::Entry &entry : root->children) {
            QVERIFY(entry.id > 0);
            ids.insert(entry.id);
            QVERIFY(entry.children.isEmpty());
            // Nothing has been cleaned yet, so there is nothing to restore.
            const bool restore = entry.properties.value(QStringLiteral("label")) == QStringLiteral("Restore Formatting");
            QCOMPARE(entry.properties.value(QStringLiteral("enabled")), QVariant(!restore));
            QCOMPARE(entry.properties.value(QStringLiteral("visible")), QVariant(true));
            // Plain entries: no check mark, no icon, no submenu.
            QVERIFY(!entry.properties.contains(QStringLiteral("toggle-type")));
            QVERIFY(!entry.properties.contains(QStringLiteral("icon-name")));
            QVERIFY(!entry.properties.contains(QStringLiteral("children-display")));
        }
        QCOMPARE(ids.size(), 8);
        const MenuHost::Entry separator = root->children.at(2);
        QVERIFY(!separator.properties.contains(QStringLiteral("label")));

        // The other ways hosts read entries.
        const int show = host.idOf(QStringLiteral("Show"));
        const QDBusMessage one = host.call(QStringLiteral("GetProperty"), {show, QStringLiteral("label")});
        QCOMPARE(one.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(one.arguments().first().value<QDBusVariant>().variant().toString(), QStringLiteral("Show"));
        const QDBusMessage group = host.call(QStringLiteral("GetGroupProperties"),
                                             {QVariant::fromValue(QList<int>{show, separator.id}),
                                              QStringList{QStringLiteral("label")}});
        QVERIFY2(group.type() == QDBusMessage::ReplyMessage, qPrintable(group.errorMessage()));
        QCOMPARE(group.signature(), QStringLiteral("a(ia{sv})"));
        const QDBusMessage aboutToShow = host.call(QStringLiteral("AboutToShow"), {0});
        QCOMPARE(aboutToShow.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(aboutToShow.arguments().first().toBool(), false);
        QCOMPARE(host.property(QStringLiteral("Version")).toUInt(), 3u);
        QCOMPARE(host.property(QStringLiteral("TextDirection")).toString(), QStringLiteral("ltr"));
        QCOMPARE(host.property(QStringLiteral("Status")).toString(), QStringLiteral("normal"));
        QVERIFY(host.property(QStringLiteral("IconThemePath")).isValid());
    }

    void entriesClickedInTheHostsMenu_data()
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

    void entriesClickedInTheHostsMenu()
    {
        QFETCH(QString, entry);
        QFETCH(bool, shownBefore);
        QFETCH(bool, shownAfter);
        QFETCH(QString, event);
        QFETCH(QString, line);
        QFETCH(QStringList, exitRequests);
        m_window.setVisible(shownBefore);
        MenuHost host(m_item);
        const int id = host.idOf(entry);
        QVERIFY(id > 0);
        LogCapture log;
        ShownMenus shown;
        QCOMPARE(host.click(id).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(m_analytics->names, QStringList{event}, kHelperWaitMs);
        QCOMPARE(m_window.isVisible(), shownAfter);
        QCOMPARE(log.count(line), 1);
        QCOMPARE(m_exit->requests, exitRequests);
        QVERIFY2(shown.menus.isEmpty(), "the host draws the menu; ours must stay closed");
    }

    void eventsForNoEntryAreRefused()
    {
        MenuHost host(m_item);
        LogCapture log;
        QCOMPARE(host.click(9999).type(), QDBusMessage::ErrorMessage);
        QCOMPARE(host.call(QStringLiteral("GetLayout"), {9999, -1, QStringList()}).type(), QDBusMessage::ErrorMessage);
        // A group reports the ids it could not apply and applies the rest (hovering does nothing).
        const int hide = host.idOf(QStringLiteral("Hide"));
        const DBusMenuEventList events{{hide, QStringLiteral("hovered"), QDBusVariant(QString()), 0},
                                       {9999, QStringLiteral("clicked"), QDBusVariant(QString()), 0}};
        const QDBusMessage group = host.call(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
        QVERIFY2(group.type() == QDBusMessage::ReplyMessage, qPrintable(group.errorMessage()));
        QCOMPARE(qdbus_cast<QList<int>>(group.arguments().at(0)), QList<int>{9999});
        const QDBusMessage shown = host.call(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, hide, 9999})});
        QCOMPARE(shown.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(qdbus_cast<QList<int>>(shown.arguments().at(1)), QList<int>{9999});
        QCoreApplication::processEvents();
        QVERIFY(m_analytics->names.isEmpty());
        QCOMPARE(log.lines().filter(QStringLiteral("eventName")), QStringList());
    }

    // "Restore Formatting" is enabled while a cleaning can be undone, and a host hears of each
    // change; a menu built while one can be undone starts enabled.
    void restoreEntryFollowsTheRestorePoint()
    {
        MenuHost host(m_item);
        const auto restoreEnabled = [&host]() -> std::optional<bool> {
            const std::optional<MenuHost::Entry> root = host.layout();
            if (!root)
                return std::nullopt;
            for (const MenuHost::Entry &entry : root->children) {
                if (entry.properties.value(QStringLiteral("label")) == QStringLiteral("Restore Formatting"))
                    return entry.properties.value(QStringLiteral("enabled")).toBool();
            }
            return std::nullopt;
        };
        QCOMPARE(restoreEnabled(), std::optional(false));
        RestorePoint &point = RestorePoint::instance();
        point.keep(point.generation(), QStringLiteral(" cleaned "), {});
        QTRY_VERIFY_WITH_TIMEOUT(!host.layoutUpdates.isEmpty(), kHelperWaitMs);
        QCOMPARE(restoreEnabled(), std::optional(true));
        runTask(initSystemTray(true));
        QTRY_COMPARE_WITH_TIMEOUT(restoreEnabled(), std::optional(true), kHelperWaitMs);
        const qsizetype updates = host.layoutUpdates.size();
        point.forget();
        QTRY_VERIFY_WITH_TIMEOUT(host.layoutUpdates.size() > updates, kHelperWaitMs);
        QCOMPARE(restoreEnabled(), std::optional(false));
    }

    void layoutUpdatedWhenTheMenuIsRebuilt()
    {
        MenuHost host(m_item);
        uint before = 0;
        const std::optional<MenuHost::Entry> old = host.layout(&before);
        QVERIFY(old);
        // Turning the setting off and on again builds a new menu for the same item.
        runTask(initSystemTray(true));
        QTRY_VERIFY_WITH_TIMEOUT(!host.layoutUpdates.isEmpty(), kHelperWaitMs);
        QVERIFY(host.layoutUpdates.last() > before);
        uint after = 0;
        const std::optional<MenuHost::Entry> renewed = host.layout(&after);
        QVERIFY(renewed);
        QCOMPARE(after, host.layoutUpdates.last());
        QCOMPARE(host.labels(), (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                             QStringLiteral("Clean Clipboard Now"), QStringLiteral("Restore Formatting"), QStringLiteral("Pause Cleaning"),
                                             QStringLiteral("--"), QStringLiteral("Quit Fennory")}));
        // A click from the layout read before finds no entry rather than one of the new menu.
        const int oldShow = old->children.first().id;
        QVERIFY(renewed->children.first().id != oldShow);
        QCOMPARE(host.click(oldShow).type(), QDBusMessage::ErrorMessage);
        QCOMPARE(host.click(renewed->children.first().id).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(m_analytics->names, QStringList{QStringLiteral("show_from_tray")}, kHelperWaitMs);
    }

    // A screen reader names the icon as the tooltip does.
    void toolTipFollowsTheService()
    {
        StatusBarService &service = platform<StatusBarService>();
        for (const QString &text : {QStringLiteral("Fennory \u2014 paused"), QStringLiteral("Fennory")}) {
            runTask(service.setToolTip(text));
            QCOMPARE(toolTipTitle(), text);
            QCOMPARE(itemProperty(m_item, QStringLiteral("IconAccessibleDesc")).toString(), text);
            QCOMPARE(itemProperty(m_item, QStringLiteral("AttentionAccessibleDesc")).toString(), text);
        }
    }

    void leftClickShowsTheWindowOnly()
    {
        LogCapture log;
        ShownMenus shown;
        // Plasma hands over a token before its click; on X11 the window comes up without it.
        QCOMPARE(callItem(m_item, QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("token")}).type(),
                 QDBusMessage::ReplyMessage);
        const QDBusMessage answer = callItem(m_item, QStringLiteral("Activate"), {10, 10});
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
        QVERIFY(m_window.isVisible());
        QVERIFY2(shown.menus.isEmpty(), "a left click opened a menu");
        QCOMPARE(log.count(QStringLiteral("eventName: click")), 1);
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }

    // A host that draws no menu sends ContextMenu with the click's place: our menu opens there,
    // below it, or above it at the bottom of the screen.
    void contextMenuOpensOurMenuAtTheClick_data()
    {
        QTest::addColumn<bool>("atBottom");
        QTest::newRow("panel at the top") << false;
        QTest::newRow("panel at the bottom") << true;
    }

    void contextMenuOpensOurMenuAtTheClick()
    {
        QFETCH(bool, atBottom);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint click(screen.center().x(), atBottom ? screen.bottom() - 5 : 15);
        LogCapture log;
        ShownMenus shown;
        QMenu *menu = contextMenu(click);
        QVERIFY2(menu, "ContextMenu opened no menu");
        QCOMPARE(shown.menus, QList<QPointer<QMenu>>{menu});
        QStringList labels;
        for (const QAction *action : menu->actions()) {
            // Nothing has been cleaned, so there is nothing to restore.
            QCOMPARE(action->isEnabled(), action->text() != QStringLiteral("Restore Formatting"));
            QVERIFY(!action->menu());
            QVERIFY(!action->isCheckable());
            QVERIFY(action->icon().isNull());
            labels.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        }
        QCOMPARE(labels, (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                      QStringLiteral("Clean Clipboard Now"), QStringLiteral("Restore Formatting"), QStringLiteral("Pause Cleaning"),
                                      QStringLiteral("--"), QStringLiteral("Quit Fennory")}));
        const QRect placed = menu->geometry();
        QCOMPARE(placed.left(), click.x());
        if (atBottom)
            QCOMPARE(placed.bottom(), click.y() - 1);
        else
            QCOMPARE(placed.top(), click.y() + 1);
        QVERIFY(!m_window.isVisible());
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
        QMenu *menu = contextMenu();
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
