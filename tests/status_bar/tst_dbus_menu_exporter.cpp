// SPDX-License-Identifier: MIT
// The exported menu's entries as a host reads them over its own bus connection, for the kinds of
// entry a menu can hold, and its announcements when entries change.
#include "status_bar_session.h"
#include "status_notifier_item.h"

#include <QActionGroup>
#include <QApplication>
#include <QDBusConnection>
#include <QMenu>
#include <QtTest>

using namespace fennory;

class TestDBusMenuExporter : public QObject
{
    Q_OBJECT

    std::unique_ptr<StatusNotifierItem> m_item;
    QString m_itemAddress;

    // The entry of the host's layout at `index`.
    static MenuHost::Entry entryAt(MenuHost &host, int index)
    {
        const std::optional<MenuHost::Entry> root = host.layout();
        return root && index < root->children.size() ? root->children.at(index) : MenuHost::Entry{-1, {}, {}};
    }

private Q_SLOTS:
    void init()
    {
        m_item = std::make_unique<StatusNotifierItem>(QStringLiteral("Fennory"), QImage());
        QVERIFY(m_item->publish());
        m_itemAddress = m_item->serviceName() + QStringLiteral("/StatusNotifierItem");
    }

    void cleanup()
    {
        m_item.reset();
    }

    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << QStringLiteral("Quit Fennory") << QStringLiteral("Quit Fennory");
        QTest::newRow("mnemonic") << QStringLiteral("&Show") << QStringLiteral("_Show");
        QTest::newRow("literal ampersand") << QStringLiteral("Copy && clean") << QStringLiteral("Copy & clean");
        QTest::newRow("literal underscore") << QStringLiteral("snake_case") << QStringLiteral("snake__case");
    }

    void labels()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QMenu menu;
        menu.addAction(text);
        m_item->setMenu(&menu);
        MenuHost host(m_itemAddress);
        QCOMPARE(host.labels(), QStringList{label});
    }

    void entryKinds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariantMap>("properties");
        const auto props = [](std::initializer_list<std::pair<const char *, QVariant>> values) {
            QVariantMap map{{QStringLiteral("enabled"), true}, {QStringLiteral("visible"), true}};
            for (const auto &[name, value] : values)
                map.insert(QString::fromLatin1(name), value);
            return map;
        };
        QTest::newRow("plain") << 0 << props({{"label", QStringLiteral("Plain")}});
        QTest::newRow("disabled") << 1 << props({{"label", QStringLiteral("Disabled")}, {"enabled", false}});
        // Qt disables an action while it is hidden.
        QTest::newRow("hidden") << 2 << props({{"label", QStringLiteral("Hidden")}, {"visible", false}, {"enabled", false}});
        QTest::newRow("separator") << 3 << props({{"type", QStringLiteral("separator")}});
        QTest::newRow("check mark, off")
            << 4 << props({{"label", QStringLiteral("Off")}, {"toggle-type", QStringLiteral("checkmark")}, {"toggle-state", 0}});
        QTest::newRow("check mark, on")
            << 5 << props({{"label", QStringLiteral("On")}, {"toggle-type", QStringLiteral("checkmark")}, {"toggle-state", 1}});
        QTest::newRow("radio") << 6
                               << props({{"label", QStringLiteral("Radio")}, {"toggle-type", QStringLiteral("radio")}, {"toggle-state", 1}});
    }

    void entryKinds()
    {
        QFETCH(int, index);
        QFETCH(QVariantMap, properties);
        QMenu menu;
        menu.addAction(QStringLiteral("Plain"));
        menu.addAction(QStringLiteral("Disabled"))->setEnabled(false);
        menu.addAction(QStringLiteral("Hidden"))->setVisible(false);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Off"))->setCheckable(true);
        QAction *on = menu.addAction(QStringLiteral("On"));
        on->setCheckable(true);
        on->setChecked(true);
        QActionGroup group(&menu);
        QAction *radio = group.addAction(QStringLiteral("Radio"));
        radio->setCheckable(true);
        radio->setChecked(true);
        menu.addAction(radio);
        m_item->setMenu(&menu);
        MenuHost host(m_itemAddress);
        QCOMPARE(entryAt(host, index).properties, properties);
    }

    // A changing entry (the next state shown in its label, a check mark set) is announced once
    // per turn of the event loop, and the layout read then shows it.
    void changesAreAnnounced()
    {
        QMenu menu;
        QAction *pause = menu.addAction(QStringLiteral("Pause"));
        pause->setCheckable(true);
        m_item->setMenu(&menu);
        MenuHost host(m_itemAddress);
        uint before = 0;
        QVERIFY(host.layout(&before));

        pause->setText(QStringLiteral("Resume"));
        pause->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(host.layoutUpdates.size(), 1, kHelperWaitMs);
        uint after = 0;
        QVERIFY(host.layout(&after));
        QVERIFY(after > before);
        QCOMPARE(host.layoutUpdates.first(), after);
        const MenuHost::Entry entry = entryAt(host, 0);
        QCOMPARE(entry.properties.value(QStringLiteral("label")).toString(), QStringLiteral("Resume"));
        QCOMPARE(entry.properties.value(QStringLiteral("toggle-state")).toInt(), 1);

        // An entry added, and the menu gone.
        menu.addAction(QStringLiteral("Quit Fennory"));
        QTRY_COMPARE_WITH_TIMEOUT(host.layoutUpdates.size(), 2, kHelperWaitMs);
        QCOMPARE(host.labels(), (QStringList{QStringLiteral("Resume"), QStringLiteral("Quit Fennory")}));
    }

    void deletedMenuLeavesAnEmptyOne()
    {
        auto *menu = new QMenu;
        menu->addAction(QStringLiteral("Show"));
        m_item->setMenu(menu);
        MenuHost host(m_itemAddress);
        const int show = host.idOf(QStringLiteral("Show"));
        QVERIFY(show > 0);
        delete menu;
        QTRY_VERIFY_WITH_TIMEOUT(!host.layoutUpdates.isEmpty(), kHelperWaitMs);
        QCOMPARE(host.labels(), QStringList());
        QCOMPARE(host.click(show).type(), QDBusMessage::ErrorMessage);
    }

    // A click runs the entry's action after the host has its answer; a disabled entry does nothing.
    void clickTriggersTheEntry()
    {
        QMenu menu;
        QAction *show = menu.addAction(QStringLiteral("Show"));
        QAction *disabled = menu.addAction(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        QSignalSpy shown(show, &QAction::triggered);
        QSignalSpy refused(disabled, &QAction::triggered);
        m_item->setMenu(&menu);
        MenuHost host(m_itemAddress);
        QCOMPARE(host.click(host.idOf(QStringLiteral("Disabled"))).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(host.click(host.idOf(QStringLiteral("Show"))).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, kHelperWaitMs);
        QCOMPARE(refused.size(), 0);
    }
};

QTEST_MAIN(TestDBusMenuExporter)
#include "tst_dbus_menu_exporter.moc"
