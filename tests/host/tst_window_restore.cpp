// SPDX-License-Identifier: MIT
// The main window on a real X server under openbox, checked on the server itself: it wears our
// logo as its icon, and a window the user iconified with the title-bar button comes back through
// every way of asking for it: the status-bar menu's Show (and the right click, which runs the
// same command), the window service's show and focus at start-up, and a second launch (the
// reopen request).
#include "app_delegate.h"
#include "main_app_window.h"
#include "qt_status_bar_service.h"
#include "support/run_task.h"
#include "widget_window_service.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cstdlib>
#include <xcb/xcb.h>

static constexpr int kWaitMs = 15000;

static QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

static xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

static xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return found;
}

// A 32-bit property of the window, at most `length` values of it.
static QList<quint32> windowProperty(QWidget &window, const char *name, uint32_t length = 32)
{
    QList<quint32> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, xcb_window_t(window.winId()), atom(name), XCB_ATOM_ANY, 0, length),
        nullptr);
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values.append(data[i]);
    }
    std::free(reply);
    return values;
}

// ICCCM's WM_STATE: 1 normal, 3 iconic; 0 when the window manager has set none.
static quint32 wmState(QWidget &window)
{
    const QList<quint32> values = windowProperty(window, "WM_STATE");
    return values.isEmpty() ? 0 : values.first();
}

// The same ARGB pixel, but for the rounding a pass through premultiplied alpha leaves behind in
// the colours of translucent pixels.
static bool samePixel(QRgb a, QRgb b)
{
    if (qAbs(qAlpha(a) - qAlpha(b)) > 1)
        return false;
    const int tolerance = qAlpha(a) == 255 ? 0 : qAlpha(a) < 16 ? 255 : 4;
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

static bool mapped(QWidget &window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xcb_window_t(window.winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

static bool maximisedOnServer(QWidget &window)
{
    const QList<quint32> states = windowProperty(window, "_NET_WM_STATE");
    return states.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) && states.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

class TestWindowRestore : public QObject
{
    Q_OBJECT

    QProcess m_openbox;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *program : {"openbox", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
        m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(m_openbox.waitForStarted());
        // openbox announces its desktops on the root window once it manages the screen.
        QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")})
                                     != QLatin1String("<failed>"),
                                 kWaitMs);
    }

    void cleanupTestCase()
    {
        m_openbox.terminate();
        m_openbox.waitForFinished(kWaitMs);
    }

    // The window manager, task switchers and docks show _NET_WM_ICON: our logo, not a generic frame.
    void windowWearsTheLogo()
    {
        MainAppWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage logo = QImage(QStringLiteral(":/assets/app_logo.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!logo.isNull());
        QList<quint32> icons;
        QTRY_VERIFY_WITH_TIMEOUT(!(icons = windowProperty(window, "_NET_WM_ICON", 1 << 20)).isEmpty(), kWaitMs);
        // The property holds the sizes one after another: width, height, then the ARGB pixels.
        bool found = false;
        for (qsizetype at = 0; at + 2 <= icons.size() && !found;) {
            const int width = int(icons.at(at));
            const int height = int(icons.at(at + 1));
            if (width == logo.width() && height == logo.height()) {
                found = true;
                for (int y = 0; y < height && found; ++y) {
                    for (int x = 0; x < width && found; ++x)
                        found = samePixel(icons.at(at + 2 + y * width + x), logo.pixel(x, y));
                }
            }
            at += 2 + qsizetype(width) * height;
        }
        QVERIFY2(found, "no _NET_WM_ICON entry is the logo");
    }

    void iconifiedWindowComesBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("maximised");
        for (const char *way : {"status-bar show", "window service show and focus", "reopen"}) {
            QTest::addRow("%s", way) << QString::fromLatin1(way) << false;
            QTest::addRow("%s, maximised", way) << QString::fromLatin1(way) << true;
        }
    }

    void iconifiedWindowComesBack()
    {
        QFETCH(QString, way);
        QFETCH(bool, maximised);
        MainAppWindow window;
        window.setWindowTitle(QStringLiteral("Fennory"));
        window.resize(400, 300);
        maximised ? window.showMaximized() : window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(wmState(window), 1u, kWaitMs);
        if (maximised)
            QTRY_VERIFY_WITH_TIMEOUT(maximisedOnServer(window), kWaitMs);

        // What the title bar's minimise button does: the window manager iconifies the window.
        QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window.winId())}),
                 QString());
        QTRY_COMPARE_WITH_TIMEOUT(wmState(window), 3u, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), kWaitMs);

        if (way == QLatin1String("status-bar show")) {
            fennory::QtStatusBarService statusBar(&window);
            runTask(statusBar.showWindow());
        } else if (way == QLatin1String("window service show and focus")) {
            fennory::WidgetWindowService service(&window);
            runTask(service.show());
            runTask(service.focus());
        } else {
            AppDelegate delegate;
            delegate.reopen();
        }

        QTRY_COMPARE_WITH_TIMEOUT(wmState(window), 1u, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(mapped(window), kWaitMs);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE_WITH_TIMEOUT(maximisedOnServer(window), maximised, kWaitMs);
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestWindowRestore)
#include "tst_window_restore.moc"
