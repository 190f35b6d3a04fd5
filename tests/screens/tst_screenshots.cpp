// SPDX-License-Identifier: MIT
// Renders the main window's content at its opening size in both appearances, on both pages, and
// saves the pictures under the build folder for a person to look at.
#include "app_shell.h"
#include "controllers/page_controller.h"
#include "my_app.h"
#include "screen_fakes.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/run_task.h"
#include "theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace fennory;

class TestScreenshots : public QObject
{
    Q_OBJECT

    static QColor averageColour(const QImage &image, const QRect &area)
    {
        qint64 red = 0, green = 0, blue = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += pixel.red();
                green += pixel.green();
                blue += pixel.blue();
            }
        const qint64 count = qint64(area.width()) * area.height();
        return QColor(int(red / count), int(green / count), int(blue / count));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(FENNORY_SCREENSHOT_DIR))); }

    void render_data()
    {
        QTest::addColumn<Brightness>("brightness");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("file");
        QTest::newRow("light, about") << Brightness::Light << 0 << QStringLiteral("fennory-light.png");
        QTest::newRow("dark, about") << Brightness::Dark << 0 << QStringLiteral("fennory-dark.png");
        QTest::newRow("light, settings") << Brightness::Light << 1 << QStringLiteral("fennory-settings-light.png");
        QTest::newRow("dark, settings") << Brightness::Dark << 1 << QStringLiteral("fennory-settings-dark.png");
    }

    void render()
    {
        QFETCH(Brightness, brightness);
        QFETCH(int, page);
        QFETCH(QString, file);

        MainWindowFakes fakes;
        fakes.store->values[preference::totalChars] = qint64(12345);
        fakes.publish(8, QStringLiteral("https://fennory.org/download"));

        ProviderContainer state;
        state.read(themeProvider)->setBrightness(brightness);
        state.read(pageProvider)->changePage(page);
        MyApp root(state);
        std::unique_ptr<ApplicationShell> shell(root.build());
        shell->resize(640, 395);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        QTRY_VERIFY(shell->findChild<QAbstractButton *>(QStringLiteral("downloadNow")));
        QVERIFY(waitForBackgroundWork());

        const QImage image = shell->grab().toImage().scaled(640, 395).convertToFormat(QImage::Format_RGB32);
        const QString path = QDir(QStringLiteral(FENNORY_SCREENSHOT_DIR)).filePath(file);
        QVERIFY(image.save(path));
        qInfo("saved %s", qPrintable(path));

        // The picture is of the right appearance: the page area is light or dark as asked, and the
        // selected sidebar item stands out of the sidebar.
        const int pageLightness = averageColour(image, QRect(420, 300, 200, 80)).lightness();
        QVERIFY2(brightness == Brightness::Dark ? pageLightness < 80 : pageLightness > 200, qPrintable(QString::number(pageLightness)));
        QWidget *selected = shell->findChild<QWidget *>(QStringLiteral("sidebar"))
                                ->findChildren<QAbstractButton *>().at(page);
        const QRect item(selected->mapTo(shell.get(), QPoint(0, 0)), selected->size());
        const QColor wash = averageColour(image, item.adjusted(2, 2, -item.width() / 2, -2));
        const QColor ground = averageColour(image, item.translated(0, 120).adjusted(2, 2, -item.width() / 2, -2));
        QVERIFY(std::abs(wash.lightness() - ground.lightness()) > 10);
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
