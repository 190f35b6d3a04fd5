// SPDX-License-Identifier: MIT
// A window the user iconified with the title-bar button comes back through every way of asking
// for it: the status-bar menu's Show (and the right click, which runs the same command), the
// window service's show and focus at start-up, and a second launch (the reopen request). Under
// openbox on a private X server, checked on the X server itself.
#include "app_delegate.h"
#include "main_app_window.h"
#include "status_bar/qt_status_bar_service.h"
#include "support/run_task.h"
#include "window_service/widget_window_service.h"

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

static QList<quint32> property(QWidget &window, const char *name)
{
    QList<quint32> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, xcb_window_t(window.winId()), atom(name), XCB_ATOM_ANY, 0, 32),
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
    const QList<quint32> values = property(window, "WM_STATE");
    return values.isEmpty() ? 0 : values.first();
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
    const QList<quint32> states = property(window, "_NET_WM_STATE");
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
        QCOMPARE(maximisedOnServer(window), maximised);
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestWindowRestore)
#include "tst_window_restore.moc"
