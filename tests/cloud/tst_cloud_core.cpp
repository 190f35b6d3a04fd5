// SPDX-License-Identifier: MIT
// The cloud project's options, installation ids and service addresses.
#include "cloud/cloud_test_support.h"
#include "core/platform_error.h"
#include "endpoints.h"
#include "firebase_cloud_core.h"
#include "support/run_task.h"

#include <QRegularExpression>
#include <QtTest>

using namespace fennory;

using Change = std::function<void(FirebaseOptions &)>;
Q_DECLARE_METATYPE(Change)

class TestCloudCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialiseChecksTheOptions_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("problem"); // empty: accepted

        const auto key = [](const QString &value) { return Change([value](FirebaseOptions &o) { o.apiKey = value; }); };
        const auto appId = [](const QString &value) { return Change([value](FirebaseOptions &o) { o.appId = value; }); };
        const auto project = [](const QString &value) {
            return Change([value](FirebaseOptions &o) { o.projectId = value; });
        };
        const QString badKey = QStringLiteral("API key");
        const QString badAppId = QStringLiteral("app id");
        const QString badProject = QStringLiteral("project id");

        QTest::newRow("a deployment's project") << Change([](FirebaseOptions &) {}) << QString();
        QTest::newRow("plain build") << Change([](FirebaseOptions &o) { o = {}; }) << QString();
        QTest::newRow("secret without a project")
            << Change([](FirebaseOptions &o) { o = {}; o.analyticsApiSecret = QStringLiteral("s"); })
            << QStringLiteral("no cloud project");
        QTest::newRow("project without a key") << key(QString()) << badKey;
        QTest::newRow("key of 38") << key(QStringLiteral("AIza") + QString(34, QLatin1Char('x'))) << badKey;
        QTest::newRow("key of 40") << key(QStringLiteral("AIza") + QString(36, QLatin1Char('x'))) << badKey;
        QTest::newRow("key with a dot") << key(QStringLiteral("AIza") + QString(34, QLatin1Char('x')) + QLatin1Char('.'))
                                        << badKey;
        QTest::newRow("key not from the service") << key(QStringLiteral("BIza") + QString(35, QLatin1Char('x')))
                                                  << badKey;
        QTest::newRow("key with - and _") << key(QStringLiteral("AIza-_") + QString(33, QLatin1Char('9'))) << QString();
        QTest::newRow("app id without suffix") << appId(QStringLiteral("1:123456789012:web")) << badAppId;
        QTest::newRow("app id of another version") << appId(QStringLiteral("2:123456789012:web:0a1b")) << badAppId;
        QTest::newRow("app id sender not a number") << appId(QStringLiteral("1:12345678901x:web:0a1b")) << badAppId;
        QTest::newRow("app id suffix not hex") << appId(QStringLiteral("1:123456789012:web:0a1z")) << badAppId;
        QTest::newRow("app id of another platform") << appId(QStringLiteral("1:123456789012:android:0a1b")) << QString();
        QTest::newRow("no project id") << project(QString()) << badProject;
        QTest::newRow("project id with a slash") << project(QStringLiteral("fennory/test")) << badProject;
        QTest::newRow("project id upper case") << project(QStringLiteral("Fennory-test")) << badProject;
    }

    void initialiseChecksTheOptions()
    {
        QFETCH(Change, change);
        QFETCH(QString, problem);
        FirebaseOptions options = testProject();
        change(options);
        FirebaseCloudCore cloud(QDir::homePath() + QStringLiteral("/installation.json"));
        if (problem.isEmpty()) {
            runTask(cloud.initializeApp(options));
            QCOMPARE(cloud.options().value().apiKey, options.apiKey);
            return;
        }
        try {
            runTask(cloud.initializeApp(options));
            QFAIL("options accepted");
        } catch (const PlatformError &error) {
            QVERIFY2(error.reason().contains(problem), qPrintable(error.reason()));
            if (!options.apiKey.isEmpty())
                QVERIFY(!error.reason().contains(options.apiKey));
        }
        QVERIFY(!cloud.options());
    }

    void installationIdsHaveTheServiceForm()
    {
        // 0x70 | low bits: the first six bits are 0111xx, so the first character is c, d, e or f.
        static const QRegularExpression form(QStringLiteral("^[cdef][A-Za-z0-9_-]{21}$"));
        QSet<QChar> firstCharacters;
        QSet<QString> ids;
        for (int i = 0; i < 200; ++i) {
            const QString fid = FirebaseCloudCore::newInstallationId();
            QVERIFY2(form.match(fid).hasMatch(), qPrintable(fid));
            firstCharacters.insert(fid.front());
            ids.insert(fid);
        }
        QCOMPARE(firstCharacters.size(), 4);
        QCOMPARE(ids.size(), 200);
    }

    void serviceAddresses_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("as built") << QByteArray() << QStringLiteral(BUILT_REMOTE_CONFIG_URL "/projects/p");
        QTest::newRow("test server") << QByteArray("http://127.0.0.1:8123/rc/v1/")
                                     << QStringLiteral("http://127.0.0.1:8123/rc/v1/projects/p");
        QTest::newRow("not http") << QByteArray("ftp://127.0.0.1/rc") << QString();
        QTest::newRow("not a URL") << QByteArray("remote config") << QString();
    }

    void serviceAddresses()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QString, url);
        if (environment.isEmpty())
            qunsetenv("FENNORY_REMOTE_CONFIG_URL");
        else
            qputenv("FENNORY_REMOTE_CONFIG_URL", environment);
        if (url.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(PlatformError, serviceUrl(CloudService::RemoteConfig, QStringLiteral("/projects/p")));
            return;
        }
        QCOMPARE(serviceUrl(CloudService::RemoteConfig, QStringLiteral("/projects/p")).toString(), url);
    }
};

QTEST_GUILESS_MAIN(TestCloudCore)
#include "tst_cloud_core.moc"
