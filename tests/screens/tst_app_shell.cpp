// SPDX-License-Identifier: MIT
// The application shell: title, locale, theme, named routes and the home content it builds.
#include "app_shell.h"
#include "controllers/page_controller.h"
#include "core/plugin_registry.h"
#include "my_app.h"
#include "screen_fakes.h"
#include "screens/about.h"
#include "screens/home.h"
#include "screens/settings.h"
#include "support/fakes.h"
#include "support/run_task.h"
#include "theme.h"

#include <QComboBox>
#include <QTest>

using namespace fennory;

class TestAppShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFakes> m_fakes;
    std::unique_ptr<ProviderContainer> m_state;

    qsizetype distributionEvents() const
    {
        return m_fakes->analytics->names.count(QStringLiteral("distribution_dmg"));
    }

    std::unique_ptr<ApplicationShell> buildShell()
    {
        MyApp root(*m_state);
        std::unique_ptr<ApplicationShell> shell(root.build());
        if (!waitForBackgroundWork())
            QTest::qFail("the work the shell set off did not finish", __FILE__, __LINE__);
        return shell;
    }

private Q_SLOTS:
    void init()
    {
        m_fakes = std::make_unique<MainWindowFakes>();
        m_state = std::make_unique<ProviderContainer>();
    }

    void cleanup() { QVERIFY(waitForBackgroundWork()); }

    void titleLocaleAndHome()
    {
        // A system set to German: the application still speaks American English.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto shell = buildShell();
        QCOMPARE(shell->windowTitle(), QStringLiteral("Fennory - Clean Formatting"));
        QCOMPARE(shell->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(shell->home()->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(shell->currentPage(), shell->home());
        QCOMPARE(distributionEvents(), 1);
        QLocale::setDefault(QLocale::c());
    }

    void namedRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("/about") << QStringLiteral("/about") << QStringLiteral("fennory::AboutScreen");
        QTest::newRow("/settings") << QStringLiteral("/settings") << QStringLiteral("fennory::SettingsScreen");
    }

    void namedRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        auto shell = buildShell();
        QWidget *pushed = shell->pushNamed(route);
        QVERIFY(pushed);
        QCOMPARE(QString::fromLatin1(pushed->metaObject()->className()), page);
        QCOMPARE(shell->currentPage(), pushed);
        shell->pop();
        QCOMPARE(shell->currentPage(), shell->home());
        // The home content is never popped.
        shell->pop();
        QCOMPARE(shell->currentPage(), shell->home());
    }

    void unknownRouteShowsNothing()
    {
        auto shell = buildShell();
        QCOMPARE(shell->pushNamed(QStringLiteral("/../etc")), nullptr);
        QCOMPARE(shell->currentPage(), shell->home());
    }

    void appearanceChangeRecoloursAndRebuildsTheHomeContent()
    {
        auto theme = m_state->read(themeProvider);
        theme->setBrightness(Brightness::Light);
        auto shell = buildShell();
        QVERIFY(shell->palette().color(QPalette::Window).lightness() > 128);
        QCOMPARE(distributionEvents(), 1);
        const qsizetype settingsReads = m_fakes->calls.calls.filter(QStringLiteral("read copy_tries")).size();

        theme->setBrightness(Brightness::Dark);
        QVERIFY(waitForBackgroundWork());
        QVERIFY(shell->palette().color(QPalette::Window).lightness() < 128);
        QVERIFY(shell->home()->findChild<SettingsScreen *>()->palette().color(QPalette::Base).lightness() < 128);
        QCOMPARE(distributionEvents(), 2);
        // The Settings page builds again with the appearance, reading its values afresh.
        QCOMPARE(m_fakes->calls.calls.filter(QStringLiteral("read copy_tries")).size(), settingsReads + 1);

        // A change of page rebuilds the window content inside the shell, not the shell.
        m_state->read(pageProvider)->changePage(1);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(distributionEvents(), 2);
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
