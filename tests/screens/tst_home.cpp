// SPDX-License-Identifier: MIT
// The main window's content: sidebar geometry, page switching, the footer and the update offer.
#include "controllers/page_controller.h"
#include "controllers/remoteconfig_controller.h"
#include "core/plugin_registry.h"
#include "main.h"
#include "screen_fakes.h"
#include "screens/about.h"
#include "screens/home.h"
#include "screens/settings.h"
#include "screens/sidebar_layout.h"
#include "services/setting_service.h"
#include "services/settings_table.h"
#include "support/fakes.h"
#include "support/run_task.h"
#include "theme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace fennory;

// The window around the content, as the host's window is around it.
struct HomeWindow
{
    QWidget frame;
    Home *home;

    HomeWindow(ProviderContainer &state, QSize size)
    {
        frame.resize(size);
        home = new Home(state, &frame);
        auto *fill = new QVBoxLayout(&frame);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(home);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        settle();
    }

    void resize(QSize size)
    {
        frame.resize(size);
        QTRY_COMPARE(home->size(), size);
        settle();
    }

    // The background work finished and the layouts it asked for done.
    static void settle()
    {
        QVERIFY(waitForBackgroundWork());
        QCoreApplication::sendPostedEvents();
    }

    SidebarLayout *layout() const { return home->findChild<SidebarLayout *>(); }
    QWidget *sidebar() const { return home->findChild<QWidget *>(QStringLiteral("sidebar")); }
    QWidget *edge() const { return home->findChild<QWidget *>(QStringLiteral("sidebarEdge")); }
    QStackedWidget *pageArea() const { return home->findChild<QStackedWidget *>(); }
    QWidget *footer() const { return home->findChild<QWidget *>(QStringLiteral("footer")); }

    QAbstractButton *item(const QString &label) const
    {
        for (auto *button : sidebar()->findChildren<QAbstractButton *>())
            if (button->text() == label)
                return button;
        return nullptr;
    }

    QString versionLine() const
    {
        auto *line = home->findChild<QLabel *>(QStringLiteral("versionLine"));
        return line ? line->text() : QString();
    }

    QAbstractButton *downloadButton() const { return home->findChild<QAbstractButton *>(QStringLiteral("downloadNow")); }

    // Presses the sidebar's edge, moves it so that it ends at `x`, and lets go.
    void dragEdge(QList<int> throughX)
    {
        QWidget *grip = edge();
        const QPoint start = grip->rect().center();
        const int edgeAtPress = layout()->shownSidebarWidth();
        auto send = [grip](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, grip->mapToGlobal(local), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(grip, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QPoint at = start;
        for (int x : throughX) {
            at = start + QPoint(x - edgeAtPress, 0);
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        settle();
    }
};

class TestHome : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFakes> m_fakes;
    std::unique_ptr<ProviderContainer> m_state;

    void publish(qint64 latestBuild, const QString &downloadUrl) { m_fakes->publish(latestBuild, downloadUrl); }

    qsizetype updatePosts() const
    {
        const auto &posts = m_fakes->notifications->posts;
        return std::count_if(posts.begin(), posts.end(), [](const auto &post) {
            return post.title == QStringLiteral("New Fennory version available!");
        });
    }

    void useAppInfo(std::shared_ptr<AppInfo> appInfo)
    {
        m_fakes->appInfo = std::move(appInfo);
        m_fakes->registerAll();
    }

private Q_SLOTS:
    void init()
    {
        m_fakes = std::make_unique<MainWindowFakes>();
        publish(0, QString());
        // Every test plays a new process: page, theme and remote values start afresh.
        m_state = std::make_unique<ProviderContainer>();
    }

    void cleanup() { QVERIFY(waitForBackgroundWork()); }

    void opensOnAboutWithTheSidebarAt200()
    {
        HomeWindow window(*m_state, QSize(640, 395));
        QCOMPARE(window.layout()->shownSidebarWidth(), 200);
        QCOMPARE(window.sidebar()->geometry(), QRect(0, 0, 200, 395));
        QCOMPARE(window.pageArea()->geometry(), QRect(200, 0, 440, 395));
        QVERIFY(qobject_cast<AboutScreen *>(window.pageArea()->currentWidget()));
        QVERIFY(window.item(QStringLiteral("About"))->isChecked());
        QVERIFY(!window.item(QStringLiteral("Settings"))->isChecked());
        // The title bar's room above the first item.
        QCOMPARE(window.item(QStringLiteral("About"))->mapTo(window.sidebar(), QPoint(0, 0)).y(), Home::spaceAboveItems);
        QVERIFY(window.item(QStringLiteral("Settings"))->y() > window.item(QStringLiteral("About"))->y());
    }

    void narrowWindowsGiveThePageAreaTheWholeWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("shownWidth");
        QTest::newRow("556") << 556 << 0;
        QTest::newRow("557") << 557 << 300;
        QTest::newRow("400") << 400 << 0;
        QTest::newRow("900") << 900 << 300;
    }

    void narrowWindowsGiveThePageAreaTheWholeWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, shownWidth);
        HomeWindow window(*m_state, QSize(640, 395));
        window.dragEdge({300});
        window.resize(QSize(windowWidth, 395));
        QCOMPARE(window.layout()->shownSidebarWidth(), shownWidth);
        QCOMPARE(window.sidebar()->isVisible(), shownWidth > 0);
        QCOMPARE(window.pageArea()->geometry(), QRect(shownWidth, 0, windowWidth - shownWidth, 395));
        // Wide again: the sidebar comes back at the width the user gave it.
        window.resize(QSize(640, 395));
        QCOMPARE(window.layout()->shownSidebarWidth(), 300);
    }

    void draggingTheEdge_data()
    {
        QTest::addColumn<QList<int>>("through");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<int>("sidebarWidth");
        QTest::newRow("to 90 closes it") << QList<int>{150, 90} << 0 << 200;
        QTest::newRow("to 99 closes it") << QList<int>{99} << 0 << 200;
        QTest::newRow("to 100 keeps it at 200") << QList<int>{100} << 200 << 200;
        QTest::newRow("released at 150 is 200") << QList<int>{150} << 200 << 200;
        QTest::newRow("to 250") << QList<int>{250} << 250 << 250;
        QTest::newRow("beyond 400 is 400") << QList<int>{450} << 400 << 400;
        QTest::newRow("closed and out again in one drag") << QList<int>{320, 60, 280} << 280 << 280;
    }

    void draggingTheEdge()
    {
        QFETCH(QList<int>, through);
        QFETCH(int, shownWidth);
        QFETCH(int, sidebarWidth);
        HomeWindow window(*m_state, QSize(800, 395));
        window.dragEdge(through);
        QCOMPARE(window.layout()->shownSidebarWidth(), shownWidth);
        QCOMPARE(window.sidebar()->width(), sidebarWidth);
        QCOMPARE(window.sidebar()->isVisible(), shownWidth > 0);
        QCOMPARE(window.pageArea()->x(), shownWidth);
    }

    void aClosedSidebarIsDraggedOutFromTheWindowEdge()
    {
        HomeWindow window(*m_state, QSize(800, 395));
        window.dragEdge({330});
        window.dragEdge({40});
        QCOMPARE(window.layout()->shownSidebarWidth(), 0);
        QVERIFY(window.edge()->isVisible());
        QCOMPARE(window.edge()->x(), 0);
        window.dragEdge({260});
        QCOMPARE(window.layout()->shownSidebarWidth(), 260);
        QVERIFY(window.sidebar()->isVisible());
    }

    void toggleSlidesTheSidebarAndKeepsItsWidth()
    {
        HomeWindow window(*m_state, QSize(800, 395));
        window.dragEdge({320});
        m_state->read(pageProvider)->changePage(1);
        auto *toggle = window.home->findChild<SettingsScreen *>()->findChild<QAction *>(QStringLiteral("toggleSidebar"));

        toggle->trigger();
        // It slides: nothing has moved before the animation's first frame.
        QCOMPARE(window.layout()->shownSidebarWidth(), 320);
        QTRY_COMPARE(window.layout()->shownSidebarWidth(), 0);
        QVERIFY(!window.sidebar()->isVisible());
        QCOMPARE(window.pageArea()->geometry(), QRect(0, 0, 800, 395));
        QCOMPARE(window.sidebar()->width(), 320);

        toggle->trigger();
        QTRY_COMPARE(window.layout()->shownSidebarWidth(), 320);
        QCOMPARE(window.sidebar()->geometry(), QRect(0, 0, 320, 395));
        QCOMPARE(window.pageArea()->geometry(), QRect(320, 0, 480, 395));
    }

    void footerOnlyInWindowsTallerThan141_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("footer");
        QTest::newRow("141") << 141 << false;
        QTest::newRow("142") << 142 << true;
    }

    void footerOnlyInWindowsTallerThan141()
    {
        QFETCH(int, height);
        QFETCH(bool, footer);
        publish(8, QStringLiteral("https://fennory.org/download"));
        HomeWindow window(*m_state, QSize(640, height));
        QCOMPARE(window.footer()->isVisible(), footer);
        QCOMPARE(window.versionLine(), footer ? QStringLiteral("Version: 1.2.0") : QString());
        // No footer, no update check.
        QCOMPARE(updatePosts(), footer ? 1 : 0);
        QCOMPARE(window.downloadButton() != nullptr, footer);

        // Crossing the limit builds the footer, or drops it.
        window.resize(QSize(640, footer ? 141 : 142));
        QCOMPARE(window.footer()->isVisible(), !footer);
        QCOMPARE(window.versionLine(), footer ? QString() : QStringLiteral("Version: 1.2.0"));
        QCOMPARE(updatePosts(), 1);
    }

    void sidebarItemsSwitchPagesAndRunTheCheckAgain()
    {
        publish(8, QStringLiteral("https://fennory.org/download"));
        HomeWindow window(*m_state, QSize(640, 395));
        auto *settings = window.home->findChild<SettingsScreen *>();
        auto *about = window.home->findChild<AboutScreen *>();
        QCOMPARE(updatePosts(), 1);
        const qsizetype readsAfterFirstBuild = m_fakes->calls.calls.filter(QStringLiteral("read copy_tries")).size();
        QCOMPARE(readsAfterFirstBuild, 1);

        QTest::mouseClick(window.item(QStringLiteral("Settings")), Qt::LeftButton);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_state->read(pageProvider)->state().page, 1);
        QCOMPARE(window.pageArea()->currentWidget(), settings);
        QVERIFY(window.item(QStringLiteral("Settings"))->isChecked());
        QVERIFY(!window.item(QStringLiteral("About"))->isChecked());
        QCOMPARE(updatePosts(), 2);

        QTest::mouseClick(window.item(QStringLiteral("About")), Qt::LeftButton);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(window.pageArea()->currentWidget(), about);
        QVERIFY(window.item(QStringLiteral("About"))->isChecked());
        QCOMPARE(updatePosts(), 3);
        // The pages were kept, not made again, and the Settings page did not read its values again.
        QCOMPARE(window.home->findChildren<SettingsScreen *>().size(), 1);
        QCOMPARE(window.home->findChild<SettingsScreen *>(), settings);
        QCOMPARE(m_fakes->calls.calls.filter(QStringLiteral("read copy_tries")).size(), readsAfterFirstBuild);
        QVERIFY(settings->findChild<QComboBox *>()->isVisibleTo(settings));
    }

    void footerShowsOnlyTheLatestAnswer_data()
    {
        QTest::addColumn<bool>("earlierAnswerFirst");
        QTest::newRow("earlier answer first") << true;
        QTest::newRow("earlier answer last") << false;
    }

    void footerShowsOnlyTheLatestAnswer()
    {
        QFETCH(bool, earlierAnswerFirst);
        auto held = std::make_shared<HeldAppInfo>();
        useAppInfo(held);
        publish(8, QStringLiteral("https://fennory.org/download"));
        held->info.version = QStringLiteral("1.0.0");
        HomeWindow window(*m_state, QSize(640, 395));
        held->info.version = QStringLiteral("2.0.0");
        const qsizetype earlier = held->pending.size();
        m_state->read(pageProvider)->changePage(0);
        // One more request for the new build; the other earlier ones are the Settings page's.
        QCOMPARE(held->pending.size(), earlier + 1);
        // Until its answer arrives the footer is one empty line.
        QCOMPARE(window.versionLine(), QString());

        auto releaseEarlier = [&] {
            for (qsizetype request = 0; request < earlier; ++request)
                held->release(request);
            QVERIFY(waitForBackgroundWork());
        };
        if (earlierAnswerFirst) {
            releaseEarlier();
            QCOMPARE(window.versionLine(), QString());
            QCOMPARE(updatePosts(), 0);
        }
        held->release(earlier);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(window.versionLine(), QStringLiteral("Version: 2.0.0"));
        if (!earlierAnswerFirst)
            releaseEarlier();
        QCOMPARE(window.versionLine(), QStringLiteral("Version: 2.0.0"));
        QCOMPARE(updatePosts(), 1);
    }

    void aBuildNumberThatIsNoNumberSkipsTheCheck()
    {
        auto numberless = std::make_shared<FakeAppInfo>();
        numberless->info.buildNumber = QStringLiteral("7b");
        useAppInfo(numberless);
        publish(8, QStringLiteral("https://fennory.org/download"));
        HomeWindow window(*m_state, QSize(640, 395));
        QCOMPARE(window.versionLine(), QStringLiteral("Version: 1.2.0"));
        QCOMPARE(updatePosts(), 0);
        QVERIFY(!window.downloadButton());
    }

    void updateNotice_data()
    {
        QTest::addColumn<qint64>("latest");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<int>("posts");
        QTest::newRow("newer, with an address") << qint64(8) << QStringLiteral("https://fennory.org/download") << true << 1;
        QTest::newRow("newer, no address") << qint64(8) << QString() << false << 1;
        QTest::newRow("same build") << qint64(7) << QStringLiteral("https://fennory.org/download") << false << 0;
        QTest::newRow("first start, nothing active") << qint64(0) << QString() << false << 0;
    }

    void updateNotice()
    {
        QFETCH(qint64, latest);
        QFETCH(QString, address);
        QFETCH(bool, notice);
        QFETCH(int, posts);
        publish(latest, address);
        HomeWindow window(*m_state, QSize(640, 395));
        QCOMPARE(window.versionLine(), QStringLiteral("Version: 1.2.0"));
        QCOMPARE(updatePosts(), posts);
        QCOMPARE(window.downloadButton() != nullptr, notice);
        auto *headline = window.home->findChild<QLabel *>(QStringLiteral("updateHeadline"));
        QCOMPARE(headline != nullptr, notice);
        if (notice) {
            QCOMPARE(headline->text(), QStringLiteral("Update available!"));
            // The picture beside it is named for screen readers.
            QVERIFY(!window.home->findChild<QLabel *>(QStringLiteral("updateIcon"))->accessibleName().isEmpty());
            QCOMPARE(window.downloadButton()->text(), QStringLiteral("Download now"));
            QCOMPARE(window.downloadButton()->width(), 140);
            QVERIFY(window.downloadButton()->isVisible());
        }
    }

    void downloadNow_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<bool>("openFails");
        QTest::addColumn<QStringList>("calls");
        const QString https = QStringLiteral("https://fennory.org/download/Fennory-1.3.0.dmg");
        QTest::newRow("https") << https << true << false
                               << QStringList{QStringLiteral("can open ") + https, QStringLiteral("open ") + https,
                                              QStringLiteral("exit SystemNavigator.pop")};
        QTest::newRow("http") << QStringLiteral("http://fennory.org/d") << true << false
                              << QStringList{QStringLiteral("can open http://fennory.org/d"),
                                             QStringLiteral("open http://fennory.org/d"),
                                             QStringLiteral("exit SystemNavigator.pop")};
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << true << false << QStringList();
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << true << false << QStringList();
        QTest::newRow("not an address") << QStringLiteral("https://fennory .org/%zz") << true << false << QStringList();
        QTest::newRow("opener refuses") << https << false << false << QStringList{QStringLiteral("can open ") + https};
        QTest::newRow("opening fails") << https << true << true
                                       << QStringList{QStringLiteral("can open ") + https, QStringLiteral("open ") + https};
    }

    void downloadNow()
    {
        QFETCH(QString, address);
        QFETCH(bool, canOpen);
        QFETCH(bool, openFails);
        QFETCH(QStringList, calls);
        publish(8, address);
        m_fakes->opener->canOpenAnswer = canOpen;
        m_fakes->opener->failOpen = openFails;
        HomeWindow window(*m_state, QSize(640, 395));
        QVERIFY(window.downloadButton());
        m_fakes->calls = {};
        QTest::mouseClick(window.downloadButton(), Qt::LeftButton);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_fakes->calls.calls, calls);
    }

    void aboutFigureIsReadAgainWhenThePageIsEntered()
    {
        m_fakes->store->values[preference::totalChars] = qint64(12345);
        HomeWindow window(*m_state, QSize(640, 395));
        auto *total = window.home->findChild<QLabel *>(QStringLiteral("totalLine"));
        QTRY_VERIFY(total->text().contains(QStringLiteral("12,345")));

        m_fakes->store->values[preference::totalChars] = qint64(99999);
        QTest::mouseClick(window.item(QStringLiteral("Settings")), Qt::LeftButton);
        QVERIFY(waitForBackgroundWork());
        QVERIFY(total->text().contains(QStringLiteral("12,345")));
        QTest::mouseClick(window.item(QStringLiteral("About")), Qt::LeftButton);
        QTRY_VERIFY(total->text().contains(QStringLiteral("99,999")));
    }

    // The desktops' default sizes of their default font: Qt's own 9 pt, Plasma's 10 pt and
    // GNOME's 11 pt; where their own families are not installed, DejaVu Sans, Debian's default,
    // takes their place at that size, which is wider still.
    // Ctrl+PageDown and Ctrl+PageUp change the page, also in a window too narrow for a sidebar.
    void pageKeysChangeThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("with the sidebar") << 640;
        QTest::newRow("narrow, no sidebar") << 400;
    }

    void pageKeysChangeThePage()
    {
        QFETCH(int, width);
        HomeWindow window(*m_state, QSize(width, 500));
        QVERIFY(QTest::qWaitForWindowActive(&window.frame));
        const auto page = [this] { return m_state->read(pageProvider)->state().page; };
        for (const auto &[key, expected] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageDown, 1},
                                            std::pair{Qt::Key_PageUp, 0}, std::pair{Qt::Key_PageUp, 0}}) {
            QTest::keyClick(&window.frame, key, Qt::ControlModifier);
            HomeWindow::settle();
            QCOMPARE(page(), expected);
            QCOMPARE(window.pageArea()->currentIndex(), expected);
        }
    }

    // A tiling compositor gives the window what its tile has, whatever the minimum size: 318
    // wide, or 159 at scale 2. The page then scrolls sideways; nothing is cut off for good.
    void narrowTilesScrollSideways_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("width");
        QTest::newRow("Settings, 318") << 1 << 318;
        QTest::newRow("Settings, 318 at scale 2") << 1 << 159;
        QTest::newRow("About, 318 at scale 2") << 0 << 159;
    }

    void narrowTilesScrollSideways()
    {
        QFETCH(int, page);
        QFETCH(int, width);
        HomeWindow window(*m_state, QSize(width, 700));
        m_state->read(pageProvider)->changePage(page);
        HomeWindow::settle();
        QWidget *shown = window.pageArea()->currentWidget();
        QCOMPARE(window.pageArea()->geometry(), QRect(0, 0, width, 700));
        QCOMPARE(shown->width(), width);
        auto *scroll = shown->findChild<QScrollArea *>();
        QCOMPARE(scroll->geometry().right(), width - 1);
        QVERIFY2(scroll->horizontalScrollBar()->isVisible() && scroll->horizontalScrollBar()->maximum() > 0,
                 "the content is wider than the tile, yet does not scroll sideways");
        // Scrolling reaches every side of the content; every control lies inside it and can be
        // scrolled wholly into view where the view is wide enough; the tool bar's button is inside.
        QWidget *content = scroll->widget();
        QCOMPARE(content->width(), scroll->viewport()->width() + scroll->horizontalScrollBar()->maximum());
        QList<QWidget *> controls;
        for (QWidget *child : scroll->widget()->findChildren<QWidget *>()) {
            if (child->focusPolicy() != Qt::NoFocus && child->isVisible())
                controls.append(child);
        }
        QCOMPARE(controls.isEmpty(), page == 0);
        for (QWidget *control : controls) {
            const QRect inContent(control->mapTo(content, QPoint(0, 0)), control->size());
            QVERIFY(content->rect().contains(inContent));
            if (control->width() > scroll->viewport()->width())
                continue;
            scroll->ensureWidgetVisible(control, 0, 0);
            const QRect place(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(scroll->viewport()->rect().contains(place),
                     qPrintable(QStringLiteral("%1 at %2, %3 wide, in a view %4 wide")
                                    .arg(control->accessibleName()).arg(place.x()).arg(place.width()).arg(scroll->viewport()->width())));
        }
        if (auto *toggle = shown->findChild<QAction *>(QStringLiteral("toggleSidebar"))) {
            QWidget *button = shown->findChild<QToolBar *>()->widgetForAction(toggle);
            QVERIFY(button && button->isVisible());
            QVERIFY(button->mapTo(shown, QPoint(button->width(), 0)).x() <= width);
        }
    }

    void everySettingsRowFitsTheDefaultSize_data()
    {
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("Qt, 9 pt") << 9.0;
        QTest::newRow("Plasma, 10 pt") << 10.0;
        QTest::newRow("GNOME, 11 pt") << 11.0;
    }

    void everySettingsRowFitsTheDefaultSize()
    {
        QFETCH(qreal, pointSize);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSizeF(pointSize);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });

        HomeWindow window(*m_state, *mainWindowOptions().size);
        QTest::mouseClick(window.item(QStringLiteral("Settings")), Qt::LeftButton);
        HomeWindow::settle();
        auto *settings = window.home->findChild<SettingsScreen *>();
        QVERIFY(settings->isVisible());
        auto *scroll = settings->findChild<QScrollArea *>();
        QWidget *viewport = scroll->viewport();
        const QList<QWidget *> rows = settings->findChildren<QWidget *>(QStringLiteral("row"));
        const auto onPage = std::count_if(settingsTable().cbegin(), settingsTable().cend(),
                                          [](const SettingDefinition &setting) { return setting.label != nullptr; });
        QCOMPARE(rows.size(), onPage);
        for (QWidget *row : rows) {
            const QRect shown(row->mapTo(viewport, QPoint(0, 0)), row->size());
            QVERIFY2(viewport->rect().contains(shown),
                     qPrintable(QStringLiteral("row at %1, %2 high, in a page area %3 high")
                                    .arg(shown.top()).arg(shown.height()).arg(viewport->height())));
        }
        // Margins included: the page shows whole, with nothing to scroll.
        QVERIFY2(scroll->verticalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("%1 more pixels needed").arg(scroll->verticalScrollBar()->maximum())));
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
