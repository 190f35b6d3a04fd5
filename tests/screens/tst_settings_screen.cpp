// SPDX-License-Identifier: MIT
#include "core/plugin_registry.h"
#include "screen_fakes.h"
#include "screens/name_list_editor.h"
#include "screens/platform_texts.h"
#include "screens/settings.h"
#include "services/copying_applications.h"
#include "services/cleaner.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/run_task.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

using namespace fennory;

// What the page shows, row by row; "" for a control still waiting for its value.
struct Shown
{
    QString copyTries;
    QList<std::optional<bool>> boxes;
};

class TestSettingsScreen : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePreferencesStore> m_store;
    std::shared_ptr<YieldingLaunchAtLogin> m_launch;
    std::shared_ptr<RecordingStatusBar> m_statusBar;
    std::shared_ptr<FakeRichClipboard> m_clipboard;
    std::shared_ptr<FakeClock> m_clock;

    static QComboBox *copyTries(SettingsScreen &screen) { return screen.findChild<QComboBox *>(); }
    static QList<QCheckBox *> boxes(SettingsScreen &screen) { return screen.findChildren<QCheckBox *>(); }

    static Shown shown(SettingsScreen &screen)
    {
        Shown result;
        QComboBox *combo = copyTries(screen);
        result.copyTries = combo->isHidden() ? QString() : combo->currentIndex() < 0 ? QStringLiteral("null") : combo->currentText();
        for (QCheckBox *box : boxes(screen))
            result.boxes.append(box->isHidden() ? std::nullopt : std::optional<bool>(box->isChecked()));
        return result;
    }

    static bool allEmpty(SettingsScreen &screen)
    {
        const Shown now = shown(screen);
        return now.copyTries.isEmpty() && std::all_of(now.boxes.begin(), now.boxes.end(), [](auto box) { return !box; });
    }

    static void choose(SettingsScreen &screen, const QString &entry)
    {
        QComboBox *combo = copyTries(screen);
        const int index = combo->findText(entry);
        QVERIFY(index >= 0);
        // What the popup reports when the user picks an entry.
        Q_EMIT combo->activated(index);
    }

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        m_store = std::make_shared<FakePreferencesStore>();
        m_launch = std::make_shared<YieldingLaunchAtLogin>();
        m_statusBar = std::make_shared<RecordingStatusBar>();
        m_clipboard = std::make_shared<FakeRichClipboard>();
        m_clock = std::make_shared<FakeClock>();
        registry.add<PreferencesStore>(m_store);
        registry.add<LaunchAtLogin>(m_launch);
        registry.add<AppInfo>(std::make_shared<FakeAppInfo>());
        registry.add<LocalNotifications>(std::make_shared<RecordingNotifications>());
        registry.add<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
        registry.add<StatusBarService>(m_statusBar);
        registry.add<RichClipboard>(m_clipboard);
        registry.add<Clock>(m_clock);
        cleanerState() = {};
    }

    // Lets the reads and writes a test left running finish against its own fakes.
    void cleanup() { QVERIFY(waitForBackgroundWork()); }

    void rowsAreLabelledAndDescribed()
    {
        SettingsScreen screen;
        QStringList labels;
        QStringList descriptions;
        for (QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("label")))
            labels.append(label->text());
        for (QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("description")))
            descriptions.append(label->text());
        QCOMPARE(labels, (QStringList{QStringLiteral("Number of copy-actions (%1)").arg(copyShortcut()),
                                      QStringLiteral("Show notification"), QStringLiteral("Show main window on start"),
                                      QStringLiteral("Show system tray menu"), QStringLiteral("Autostart"),
                                      QStringLiteral("Only formatted copies"), QStringLiteral("Never clean copies from")}));
        QCOMPARE(descriptions,
                 (QStringList{QStringLiteral("Minimum times you have to copy before we clean formatting."),
                              QStringLiteral("Show a notification each time Fennory is activated."),
                              QStringLiteral("Show the main window when the application start up."),
                              QStringLiteral("Show or hide the system tray menu."),
                              autostartDescription(),
                              QStringLiteral("Leave copies that carry nothing but plain text alone, such as code "
                                             "copied from a terminal."),
                              QStringLiteral("Copies from these applications are never cleaned or counted.")}));
        QComboBox *combo = copyTries(screen);
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        QCOMPARE(entries, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                       QStringLiteral("5"), QStringLiteral("6")}));
    }

    // Each row's label is its control's buddy and names it; the description describes it.
    void controlsAreNamedByTheirRows()
    {
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        const QList<QWidget *> rows = screen.findChildren<QWidget *>(QStringLiteral("row"));
        QCOMPARE(rows.size(), 7);
        for (QWidget *row : rows) {
            auto *label = row->findChild<QLabel *>(QStringLiteral("label"));
            auto *description = row->findChild<QLabel *>(QStringLiteral("description"));
            QWidget *control = label->buddy();
            QVERIFY2(control && row->isAncestorOf(control), qPrintable(label->text()));
            // A group hands its name to the list inside it, which takes its focus.
            QWidget *named = control->focusProxy() ? control->focusProxy() : control;
            QCOMPARE(named->accessibleName(), label->text());
            QCOMPARE(named->accessibleDescription(), description->text());
        }
    }

    // A click on a row's label or description operates its control as a click on it would.
    void clickingARowsTextsOperatesItsControl_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("clicked"); // "label" or "description"
        QTest::newRow("check box, its label") << QStringLiteral("Only formatted copies") << QStringLiteral("label");
        QTest::newRow("check box, its description") << QStringLiteral("Only formatted copies") << QStringLiteral("description");
        QTest::newRow("popup, its label") << QStringLiteral("Number of copy-actions (%1)").arg(copyShortcut()) << QStringLiteral("label");
        QTest::newRow("list, its label") << QStringLiteral("Never clean copies from") << QStringLiteral("label");
    }

    void clickingARowsTextsOperatesItsControl()
    {
        QFETCH(QString, label);
        QFETCH(QString, clicked);
        SettingsScreen screen;
        screen.resize(660, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QVERIFY(waitForBackgroundWork());
        QLabel *title = nullptr;
        for (QLabel *candidate : screen.findChildren<QLabel *>(QStringLiteral("label")))
            if (candidate->text() == label)
                title = candidate;
        QVERIFY(title);
        QWidget *control = title->buddy();
        QLabel *target = clicked == QStringLiteral("label")
            ? title : control->parentWidget()->findChild<QLabel *>(QStringLiteral("description"));
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(waitForBackgroundWork());
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            QCOMPARE(m_store->values.value(QStringLiteral("only_formatted_copies")), QVariant(true));
            QTRY_VERIFY(box->isChecked() && box->isVisible());
            QTRY_VERIFY(box->hasFocus());
        } else if (auto *popup = qobject_cast<QComboBox *>(control)) {
            QTRY_VERIFY(popup->view()->isVisible());
            popup->hidePopup();
        } else {
            QTRY_VERIFY(control->hasFocus());
        }
    }

    void rowsAreTwentyApartWithTextAndControlTwoToOne()
    {
        SettingsScreen screen;
        screen.resize(660, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QVERIFY(waitForBackgroundWork());
        const QList<QWidget *> rows = screen.findChildren<QWidget *>(QStringLiteral("row"));
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.first()->geometry().top(), 20);
        QCOMPARE(rows.first()->geometry().left(), 20);
        for (int i = 1; i < rows.size(); ++i)
            QCOMPARE(rows.at(i)->geometry().top() - rows.at(i - 1)->geometry().bottom() - 1, 20);
        for (QWidget *row : rows) {
            const QRect texts = row->layout()->itemAt(0)->geometry();
            const QRect control = row->layout()->itemAt(1)->geometry();
            // The control's third: what the texts leave of the row.
            const int third = row->width() - texts.right() - 1 - row->layout()->spacing();
            // Two thirds and one third of the row, give or take the rounding and the spacing.
            QVERIFY2(qAbs(texts.width() - 2 * third) <= 3 + row->layout()->spacing(),
                     qPrintable(QStringLiteral("texts %1, control's third %2").arg(texts.width()).arg(third)));
            // The control centred in its third.
            const int middleOfThird = row->width() - third / 2;
            QVERIFY2(qAbs(control.center().x() - middleOfThird) <= 2,
                     qPrintable(QStringLiteral("control centred at %1, its third at %2").arg(control.center().x()).arg(middleOfThird)));
        }
    }

    void toolbarTogglesTheSidebar()
    {
        SettingsScreen screen;
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Settings"));
        auto *toggle = screen.findChild<QAction *>(QStringLiteral("toggleSidebar"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("Toggle Sidebar"));
        QSignalSpy requests(&screen, &SettingsScreen::toggleSidebarRequested);
        toggle->trigger();
        toggle->trigger();
        QCOMPARE(requests.size(), 2);
    }

    void showsStoredValues_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("launchEnabled");
        QTest::addColumn<QString>("copyTries");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("nothing stored, no autostart") << QVariantMap() << false << QStringLiteral("2")
                                                      << QList<bool>{false, true, true, false, false};
        QTest::newRow("nothing stored, autostart") << QVariantMap() << true << QStringLiteral("2")
                                                   << QList<bool>{false, true, true, true, false};
        QTest::newRow("all changed") << QVariantMap{{QStringLiteral("copy_tries"), qint64(5)},
                                                    {QStringLiteral("notification"), true},
                                                    {QStringLiteral("show_main_window"), false},
                                                    {QStringLiteral("show_tray_menu"), false},
                                                    {QStringLiteral("only_formatted_copies"), true}}
                                     << false << QStringLiteral("5") << QList<bool>{true, false, false, false, true};
        QTest::newRow("count outside the entries") << QVariantMap{{QStringLiteral("copy_tries"), qint64(9)}} << false
                                                   << QStringLiteral("null") << QList<bool>{false, true, true, false, false};
    }

    void showsStoredValues()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, launchEnabled);
        QFETCH(QString, copyTries);
        QFETCH(QList<bool>, checked);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_store->values[it.key()] = it.value();
        m_launch->enabled = launchEnabled;
        m_store->yieldEachCall = true;
        SettingsScreen screen;
        QVERIFY(allEmpty(screen));
        QVERIFY(waitForBackgroundWork());
        const Shown now = shown(screen);
        QCOMPARE(now.copyTries, copyTries);
        QCOMPARE(now.boxes.size(), checked.size());
        for (qsizetype i = 0; i < checked.size(); ++i)
            QCOMPARE(now.boxes.at(i), std::optional<bool>(checked.at(i)));
    }

    void failedReadsShowTheFallbacks()
    {
        m_store->failReads = true;
        m_launch->enabled = true;
        PluginRegistry::instance().clear();
        PluginRegistry::instance().add<PreferencesStore>(m_store);
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        const Shown now = shown(screen);
        QCOMPARE(now.copyTries, QStringLiteral("null"));
        QCOMPARE(now.boxes, (QList<std::optional<bool>>{true, true, true, false, false}));
    }

    void chosenCountIsStoredAndUsedFromTheNextCopy_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("count");
        QTest::newRow("6") << QStringLiteral("6") << qint64(6);
        QTest::newRow("3") << QStringLiteral("3") << qint64(3);
        QTest::newRow("the one shown") << QStringLiteral("2") << qint64(2);
    }

    void chosenCountIsStoredAndUsedFromTheNextCopy()
    {
        QFETCH(QString, entry);
        QFETCH(qint64, count);
        CallLog log;
        m_store->log = &log;
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        choose(screen, entry);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("copy_tries")), QVariant(count));
        QVERIFY(log.calls.contains(QStringLiteral("write copy_tries=%1").arg(count)));
        QCOMPARE(shown(screen).copyTries, entry);

        for (qint64 copy = 1; copy <= count; ++copy) {
            m_clock->advanceMilliseconds(100);
            m_clipboard->copy(QStringLiteral("same text"));
            runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now)));
            QVERIFY(waitForBackgroundWork());
            QCOMPARE(m_clipboard->writes.size(), copy == count ? 1 : 0);
        }
    }

    void everyChangeEmptiesAndRefreshesEveryControl_data()
    {
        QTest::addColumn<int>("box"); // -1: the copy count
        QTest::addColumn<QString>("copyTries");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("copy count") << -1 << QStringLiteral("4") << QList<bool>{false, true, true, false};
        QTest::newRow("notification") << 0 << QStringLiteral("2") << QList<bool>{true, true, true, false};
        QTest::newRow("main window") << 1 << QStringLiteral("2") << QList<bool>{false, false, true, false};
        QTest::newRow("tray") << 2 << QStringLiteral("2") << QList<bool>{false, true, false, false};
        QTest::newRow("autostart") << 3 << QStringLiteral("2") << QList<bool>{false, true, true, true};
        QTest::newRow("only formatted") << 4 << QStringLiteral("2") << QList<bool>{false, true, true, false, true};
    }

    void everyChangeEmptiesAndRefreshesEveryControl()
    {
        QFETCH(int, box);
        QFETCH(QString, copyTries);
        QFETCH(QList<bool>, checked);
        m_store->yieldEachCall = true;
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        QVERIFY(!allEmpty(screen));
        if (box < 0)
            choose(screen, QStringLiteral("4"));
        else
            boxes(screen).at(box)->click();
        QVERIFY(allEmpty(screen));
        QVERIFY(waitForBackgroundWork());
        const Shown now = shown(screen);
        QCOMPARE(now.copyTries, copyTries);
        for (qsizetype i = 0; i < checked.size(); ++i)
            QCOMPARE(now.boxes.at(i), std::optional<bool>(checked.at(i)));
    }

    void autostartShowsTheStateInForce()
    {
        m_launch->failEnable = true;
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        QCheckBox *autostart = boxes(screen).at(3);
        QVERIFY(!autostart->isChecked());
        autostart->click();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(!autostart->isHidden());
        QVERIFY(!m_launch->enabled);
        QVERIFY(!autostart->isChecked());
    }

    void applicationsAreAddedFromTheRecentCopiersAndRemoved()
    {
        m_store->values[QStringLiteral("never_clean_from")] = QStringList{QStringLiteral("kate")};
        CopyingApplications::instance().note(QStringLiteral("kate"));
        CopyingApplications::instance().note(QStringLiteral("xfce4-terminal"));
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        auto *editor = screen.findChild<NameListEditor *>();
        QVERIFY(editor && !editor->isHidden());
        QCOMPARE(editor->names(), QStringList{QStringLiteral("kate")});
        // What is listed already is not offered again.
        QVERIFY(editor->offered().contains(QStringLiteral("xfce4-terminal")));
        QVERIFY(!editor->offered().contains(QStringLiteral("kate")));

        editor->add(QStringLiteral("xfce4-terminal"));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("never_clean_from")).toStringList(),
                 (QStringList{QStringLiteral("kate"), QStringLiteral("xfce4-terminal")}));
        editor = screen.findChild<NameListEditor *>();
        QCOMPARE(editor->names(), (QStringList{QStringLiteral("kate"), QStringLiteral("xfce4-terminal")}));

        auto *list = editor->findChild<QListWidget *>(QStringLiteral("names"));
        list->item(0)->setSelected(true);
        editor->findChild<QPushButton *>(QStringLiteral("remove"))->click();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("never_clean_from")).toStringList(),
                 QStringList{QStringLiteral("xfce4-terminal")});
    }

    // The list and the Add menu show each application by its desktop entry's name and icon, the
    // id underneath or beside it; what is stored stays the id.
    void applicationsShowTheirEntriesNameAndIcon()
    {
        const QString applications = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("applications"));
        QVERIFY(QDir().mkpath(applications + QStringLiteral("/kde4")));
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString iconFile = applications + QStringLiteral("/kate.png");
        QVERIFY(picture.save(iconFile));
        const auto write = [](const QString &path, const QByteArray &content) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(write(applications + QStringLiteral("/kde4/kate.desktop"),
                      "[Desktop Entry]\nType=Application\nName=Kate\nIcon=" + iconFile.toUtf8() + "\nExec=kate\n"));
        QVERIFY(write(applications + QStringLiteral("/org.xfce.mousepad.desktop"),
                      "[Desktop Entry]\nType=Application\nName=Mousepad\nExec=mousepad\n"));
        m_store->values[QStringLiteral("never_clean_from")] = QStringList{QStringLiteral("kde4-kate"), QStringLiteral("copier")};
        CopyingApplications::instance().note(QStringLiteral("org.xfce.mousepad"));
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        auto *editor = screen.findChild<NameListEditor *>();
        auto *list = editor->findChild<QListWidget *>(QStringLiteral("names"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Kate\nkde4-kate"));
        QVERIFY(!list->item(0)->icon().isNull());
        // Without an entry, the id alone.
        QCOMPARE(list->item(1)->text(), QStringLiteral("copier"));
        QCOMPARE(editor->names(), (QStringList{QStringLiteral("kde4-kate"), QStringLiteral("copier")}));

        QMenu *menu = editor->findChild<QPushButton *>(QStringLiteral("add"))->menu();
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QAction *mousepad = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Mousepad (org.xfce.mousepad)"))
                mousepad = action;
        QVERIFY2(mousepad, qPrintable(menu->actions().value(0) ? menu->actions().value(0)->text() : QStringLiteral("no entries")));
        mousepad->trigger();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("never_clean_from")).toStringList(),
                 (QStringList{QStringLiteral("kde4-kate"), QStringLiteral("copier"), QStringLiteral("org.xfce.mousepad")}));
    }

    void rowSaysWhenTheDesktopDoesNotTellWhoCopied_data()
    {
        QTest::addColumn<bool>("namesCopiers");
        QTest::newRow("told") << true;
        QTest::newRow("not told") << false;
    }

    void rowSaysWhenTheDesktopDoesNotTellWhoCopied()
    {
        QFETCH(bool, namesCopiers);
        auto watcher = std::make_shared<FakeClipboardWatcher>();
        watcher->namesCopiers = namesCopiers;
        PluginRegistry::instance().add<ClipboardWatcher>(watcher);
        SettingsScreen screen;
        auto *note = screen.findChild<NameListEditor *>()->findChild<QLabel *>(QStringLiteral("note"));
        QCOMPARE(note->isHidden(), namesCopiers);
        QCOMPARE(note->text().contains(QStringLiteral("does not tell which application copied")), !namesCopiers);
    }

    void trayRowRemovesAndRecreatesTheIcon()
    {
        m_store->yieldEachCall = true;
        SettingsScreen screen;
        QVERIFY(waitForBackgroundWork());
        QCheckBox *tray = boxes(screen).at(2);
        QVERIFY(tray->isChecked());

        tray->click();
        // The icon goes only once the value is stored.
        QVERIFY(m_statusBar->calls.isEmpty());
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("show_tray_menu")), QVariant(false));
        QCOMPARE(m_statusBar->calls, QStringList{QStringLiteral("remove icon")});
        QVERIFY(!tray->isChecked());

        tray->click();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(QStringLiteral("show_tray_menu")), QVariant(true));
        QCOMPARE(m_statusBar->calls, (QStringList{QStringLiteral("remove icon"), QStringLiteral("create icon"),
                                                  QStringLiteral("build menu"), QStringLiteral("attach menu")}));
        QVERIFY(m_statusBar->iconShown);
        QVERIFY(tray->isChecked());
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
