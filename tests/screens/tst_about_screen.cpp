// SPDX-License-Identifier: MIT
#include "core/plugin_registry.h"
#include "screens/about.h"
#include "screens/platform_texts.h"
#include "support/fakes.h"
#include "support/run_task.h"
#include "theme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace fennory;

namespace {
QString expectedLine(const QString &figure)
{
    return QStringLiteral("We've cleaned about ") + figure
        + QStringLiteral(" characters since you started using this app - we hope you enjoy Fennory!");
}
} // namespace

class TestAboutScreen : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePreferencesStore> m_store;

    QLabel *totalLine(AboutScreen &screen) { return screen.findChild<QLabel *>(QStringLiteral("totalLine")); }

private Q_SLOTS:
    void initTestCase()
    {
        // A system whose own grouping differs: dots every three digits.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        m_store = std::make_shared<FakePreferencesStore>();
        registry.add<PreferencesStore>(m_store);
    }

    void totalIsGroupedTheAmericanWay_data()
    {
        QTest::addColumn<std::optional<qint64>>("stored");
        QTest::addColumn<QString>("figure");
        QTest::newRow("nothing stored") << std::optional<qint64>() << QStringLiteral("0");
        QTest::newRow("zero") << std::optional<qint64>(0) << QStringLiteral("0");
        QTest::newRow("999") << std::optional<qint64>(999) << QStringLiteral("999");
        QTest::newRow("1000") << std::optional<qint64>(1000) << QStringLiteral("1,000");
        QTest::newRow("12345") << std::optional<qint64>(12345) << QStringLiteral("12,345");
        QTest::newRow("1000000") << std::optional<qint64>(1000000) << QStringLiteral("1,000,000");
    }

    void totalIsGroupedTheAmericanWay()
    {
        QFETCH(std::optional<qint64>, stored);
        QFETCH(QString, figure);
        if (stored)
            m_store->values[QStringLiteral("total_chars")] = *stored;
        m_store->yieldEachCall = true;
        ProviderContainer container;
        AboutScreen screen(container);
        // Nothing else waits for the read, and the line stays empty until it answers.
        QVERIFY(totalLine(screen)->text().isEmpty());
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(figure));
    }

    void figureIsReadAgainWhenShownAndWhenTheAppearanceChanges()
    {
        m_store->values[QStringLiteral("total_chars")] = qint64(10);
        ProviderContainer container;
        const auto theme = container.read(themeProvider);
        theme->setBrightness(Brightness::Light);
        AboutScreen screen(container);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("10")));
        QCOMPARE(totalLine(screen)->palette().color(QPalette::WindowText), QColor(0xFF8E8E93));

        // Cleaned while the page was out of sight, as with the window closed.
        m_store->values[QStringLiteral("total_chars")] = qint64(289);
        screen.show();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("289")));

        // While the page stays on screen the figure stays; hiding alone reads nothing.
        m_store->values[QStringLiteral("total_chars")] = qint64(1200);
        screen.hide();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("289")));
        screen.show();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("1,200")));

        m_store->values[QStringLiteral("total_chars")] = qint64(2500);
        theme->setBrightness(Brightness::Dark);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("2,500")));
        QCOMPARE(totalLine(screen)->palette().color(QPalette::WindowText), QColor(0xFF98989D));
    }

    void onlyTheLatestReadIsShown()
    {
        m_store->values[QStringLiteral("total_chars")] = qint64(1);
        m_store->yieldEachCall = true;
        ProviderContainer container;
        const auto theme = container.read(themeProvider);
        AboutScreen screen(container);
        m_store->values[QStringLiteral("total_chars")] = qint64(2);
        theme->setBrightness(theme->brightness() == Brightness::Dark ? Brightness::Light : Brightness::Dark);
        QVERIFY(totalLine(screen)->text().isEmpty());
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(totalLine(screen)->text(), expectedLine(QStringLiteral("2")));
    }

    void descriptionCarriesTheShortcutChip()
    {
        ProviderContainer container;
        AboutScreen screen(container);
        auto *description = screen.findChild<DescriptionParagraph *>(QStringLiteral("description"));
        QVERIFY(description);
        QTextDocument &document = description->document();
        QCOMPARE(document.toPlainText(),
                 QStringLiteral("Fennory is a lightweight app that removes any formatting or special characters from "
                                "your copied text by hitting the copy-shortcut \uFFFC twice (or what you set it too)."));
        QCOMPARE(document.begin().blockFormat().lineHeight(), 138.0);

        // The shortcut as this platform writes it.
        QTextCursor atChip(&document);
        atChip.setPosition(document.toPlainText().indexOf(QChar(0xFFFC)) + 1);
        QCOMPARE(atChip.charFormat().property(QTextFormat::ImageAltText).toString(), copyShortcutChip());
        const auto chip = document.resource(QTextDocument::ImageResource, QUrl(AboutScreen::chipResource)).value<QImage>();
        QVERIFY(!chip.isNull());
        const QColor middleOfLeftPadding = chip.pixelColor(int(3 * chip.devicePixelRatio()), chip.height() / 2);
        QCOMPARE(middleOfLeftPadding, QColor::fromRgba(AppTheme::accentColor));
        QVERIFY(chip.width() > chip.height());
    }

    void pageFrame()
    {
        ProviderContainer container;
        AboutScreen screen(container);
        screen.resize(400, 200);
        screen.show();
        auto *logo = screen.findChild<QLabel *>(QStringLiteral("logo"));
        QVERIFY(logo);
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->height(), 80);
        auto *scroll = screen.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->widget()->minimumWidth(), 300);
        QCOMPARE(scroll->y(), 52);
        // Too short for the column: it scrolls.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestAboutScreen)
#include "tst_about_screen.moc"
