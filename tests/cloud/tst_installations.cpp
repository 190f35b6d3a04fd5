// SPDX-License-Identifier: MIT
// This installation's identity against a scripted installation service on 127.0.0.1.
#include "cloud/cloud_test_support.h"
#include "core/plugin_registry.h"
#include "firebase_cloud_core.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>
#include <sys/stat.h>

using namespace fennory;

Q_DECLARE_METATYPE(ScriptedAnswer)

static const QString kFid = QStringLiteral("fInstallationFromServer");
static const QString kRefreshToken = QStringLiteral("refresh-token-kept-secret");
static const QString kToken = QStringLiteral("auth-token-one");

class TestInstallations : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpTestServer> m_server;
    std::shared_ptr<FakeClock> m_clock;
    std::unique_ptr<LogCapture> m_log;
    QString m_file;

    // One run of the program: a fresh client on the same installation file.
    std::unique_ptr<FirebaseCloudCore> start()
    {
        auto cloud = std::make_unique<FirebaseCloudCore>(m_file);
        runTask(cloud->initializeApp(testProject()));
        return cloud;
    }

    static Deadline soon() { return Deadline::after(std::chrono::seconds(5)); }

    static int mode(const QString &path)
    {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    QJsonObject stored() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

private Q_SLOTS:
    void init()
    {
        m_log = std::make_unique<LogCapture>();
        m_server = std::make_unique<HttpTestServer>();
        pointCloudServicesAt(*m_server);
        m_clock = std::make_shared<FakeClock>();
        PluginRegistry::instance().clear();
        PluginRegistry::instance().add<Clock>(m_clock);
        m_file = FirebaseCloudCore::defaultInstallationFile();
        QFile::remove(m_file);
        m_server->answer(kRouteCreate, {installationCreated(kFid, kRefreshToken, kToken)});
    }

    void cleanup()
    {
        const QStringList secrets{testProject().apiKey, kRefreshToken, kToken, QStringLiteral("auth-token-two")};
        QCOMPARE(linesCarrying(m_log->lines(), secrets), QStringList());
        m_log.reset();
    }

    void registeredOnceAndReusedAcrossRuns()
    {
        const InstallationAuth first = runTask(start()->installationAuth(soon()));
        QCOMPARE(first.fid, kFid);
        QCOMPARE(first.authToken, kToken);

        const QList<RecordedRequest> created = m_server->requestsTo(kRouteCreate);
        QCOMPARE(created.size(), 1);
        const RecordedRequest &request = created.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url.path(), QStringLiteral("/installations-api/v1/projects/fennory-test/installations"));
        QCOMPARE(request.header("x-goog-api-key"), testProject().apiKey.toUtf8());
        QVERIFY(request.header("content-type").startsWith("application/json"));
        const QJsonObject body = request.json();
        QVERIFY(QRegularExpression(QStringLiteral("^[cdef][A-Za-z0-9_-]{21}$")).match(body.value(QLatin1String("fid")).toString()).hasMatch());
        QCOMPARE(body.value(QLatin1String("authVersion")).toString(), QStringLiteral("FIS_v2"));
        QCOMPARE(body.value(QLatin1String("appId")).toString(), testProject().appId);
        QVERIFY(!body.value(QLatin1String("sdkVersion")).toString().isEmpty());

        m_clock->advanceMilliseconds(24LL * 3600 * 1000);
        const InstallationAuth again = runTask(start()->installationAuth(soon()));
        QCOMPARE(again.fid, kFid);
        QCOMPARE(again.authToken, kToken);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void tokenRefreshedWhenLessThanAnHourIsLeft_data()
    {
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("refreshed");
        // The token lives two hours.
        QTest::newRow("61 minutes left") << 59 << false;
        QTest::newRow("59 minutes left") << 61 << true;
        QTest::newRow("expired") << 180 << true;
    }

    void tokenRefreshedWhenLessThanAnHourIsLeft()
    {
        QFETCH(int, minutesLater);
        QFETCH(bool, refreshed);
        m_server->answer(kRouteCreate, {installationCreated(kFid, kRefreshToken, kToken, QStringLiteral("7200s"))});
        m_server->answer(kRouteRefresh, {ScriptedAnswer::json({{QStringLiteral("token"), QStringLiteral("auth-token-two")},
                                                               {QStringLiteral("expiresIn"), QStringLiteral("3.5s")}})});
        runTask(start()->installationAuth(soon()));
        m_clock->advanceMilliseconds(qint64(minutesLater) * 60 * 1000);

        const InstallationAuth auth = runTask(start()->installationAuth(soon()));
        QCOMPARE(auth.fid, kFid);
        QCOMPARE(auth.authToken, refreshed ? QStringLiteral("auth-token-two") : kToken);
        const QList<RecordedRequest> refreshes = m_server->requestsTo(kRouteRefresh);
        QCOMPARE(refreshes.size(), refreshed ? 1 : 0);
        if (!refreshed)
            return;
        const RecordedRequest &request = refreshes.first();
        QCOMPARE(request.url.path(), QStringLiteral("/installations-api/v1/projects/fennory-test/installations/") + kFid
                                         + QStringLiteral("/authTokens:generate"));
        QCOMPARE(request.header("authorization"), "FIS_v2 " + kRefreshToken.toUtf8());
        QCOMPARE(request.header("x-goog-api-key"), testProject().apiKey.toUtf8());
        const QJsonObject installation = request.json().value(QLatin1String("installation")).toObject();
        QCOMPARE(installation.value(QLatin1String("appId")).toString(), testProject().appId);
        QCOMPARE(stored().value(QLatin1String("authToken")).toString(), QStringLiteral("auth-token-two"));
        QCOMPARE(stored().value(QLatin1String("refreshToken")).toString(), kRefreshToken);
    }

    void forgottenInstallationIsRegisteredAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("404") << 404;
    }

    void forgottenInstallationIsRegisteredAgain()
    {
        QFETCH(int, status);
        m_server->answer(kRouteCreate, {installationCreated(kFid, kRefreshToken, kToken, QStringLiteral("60s")),
                                               installationCreated(QStringLiteral("eSecondInstallation1234"),
                                                                   QStringLiteral("refresh-two"),
                                                                   QStringLiteral("auth-token-two"))});
        m_server->answer(kRouteRefresh, {ScriptedAnswer::empty(status)});
        runTask(start()->installationAuth(soon()));

        const InstallationAuth auth = runTask(start()->installationAuth(soon()));
        QCOMPARE(auth.fid, QStringLiteral("eSecondInstallation1234"));
        QCOMPARE(auth.authToken, QStringLiteral("auth-token-two"));
        QCOMPARE(m_server->requestsTo(kRouteRefresh).size(), 1);
        QCOMPARE(m_server->requestsTo(kRouteCreate).size(), 2);
        QCOMPARE(stored().value(QLatin1String("refreshToken")).toString(), QStringLiteral("refresh-two"));
    }

    void otherRefreshFailuresKeepTheInstallation()
    {
        m_server->answer(kRouteCreate, {installationCreated(kFid, kRefreshToken, kToken, QStringLiteral("60s"))});
        m_server->answer(kRouteRefresh, {ScriptedAnswer::empty(500)});
        runTask(start()->installationAuth(soon()));
        const QJsonObject before = stored();
        try {
            runTask(start()->installationAuth(soon()));
            QFAIL("a failed refresh gave a token");
        } catch (const PlatformError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("installation token refresh: HTTP 500"));
        }
        QCOMPARE(stored(), before);
        QCOMPARE(m_server->requestsTo(kRouteCreate).size(), 1);
    }

    void credentialsAreReadableByTheUserOnly()
    {
        m_server->answer(kRouteCreate, {installationCreated(kFid, kRefreshToken, kToken, QStringLiteral("60s"))});
        m_server->answer(kRouteRefresh, {ScriptedAnswer::json({{QStringLiteral("token"), QStringLiteral("auth-token-two")},
                                                               {QStringLiteral("expiresIn"), QStringLiteral("604800s")}})});
        runTask(start()->installationAuth(soon()));
        QCOMPARE(stored().value(QLatin1String("refreshToken")).toString(), kRefreshToken);
        QCOMPARE(mode(m_file), 0600);
        runTask(start()->installationAuth(soon()));
        QCOMPARE(stored().value(QLatin1String("authToken")).toString(), QStringLiteral("auth-token-two"));
        QCOMPARE(mode(m_file), 0600);
    }

    void anotherAppsInstallationIsNotUsed()
    {
        runTask(start()->installationAuth(soon()));
        FirebaseOptions other = testProject();
        other.appId = QStringLiteral("1:123456789012:web:fedcba");
        FirebaseCloudCore cloud(m_file);
        runTask(cloud.initializeApp(other));
        runTask(cloud.installationAuth(soon()));
        const QList<RecordedRequest> created = m_server->requestsTo(kRouteCreate);
        QCOMPARE(created.size(), 2);
        QCOMPARE(created.last().json().value(QLatin1String("appId")).toString(), other.appId);
    }

    // What another program left in place of the installation: not read whole or waited on, a new
    // installation registered and stored in its place.
    void unfitFileIsReplacedByANewRegistration_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("over 64 KiB") << QStringLiteral("large") << QStringLiteral(" is larger than 64 KiB; registering a new installation");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral(" is not a regular file; registering a new installation");
    }
    void unfitFileIsReplacedByANewRegistration()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        runTask(start()->installationAuth(soon()));
        if (kind == QLatin1String("large")) {
            // Still the installation, but padded far beyond any.
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(64 * 1024, ' '));
        } else {
            QVERIFY(QFile::remove(m_file));
            QCOMPARE(::mkfifo(QFile::encodeName(m_file).constData(), 0600), 0);
        }
        const InstallationAuth again = runTask(start()->installationAuth(soon()));
        QCOMPARE(again.fid, kFid);
        QCOMPARE(m_log->lines().filter(m_file + line).size(), 1);
        QCOMPARE(m_server->requestsTo(kRouteCreate).size(), 2);
        QVERIFY(QFileInfo(m_file).isFile());
        QCOMPARE(stored().value(QLatin1String("fid")).toString(), kFid);
        QCOMPARE(mode(m_file), 0600);
    }

    void failedRegistrationStoresNothing_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << ScriptedAnswer::empty(403) << QStringLiteral("installation registration: HTTP 403");
        QTest::newRow("no refresh token")
            << ScriptedAnswer::json({{QStringLiteral("fid"), kFid},
                                     {QStringLiteral("authToken"), QJsonObject{{QStringLiteral("token"), kToken},
                                                                               {QStringLiteral("expiresIn"), QStringLiteral("60s")}}}})
            << QStringLiteral("installation registration: the answer has no refresh token");
        QTest::newRow("hangs") << ScriptedAnswer::hangs() << QStringLiteral("installation registration: no answer in time");
    }

    void failedRegistrationStoresNothing()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, error);
        m_server->answer(kRouteCreate, {answer});
        const std::unique_ptr<FirebaseCloudCore> cloud = start();
        QCoro::Task<InstallationAuth> auth = cloud->installationAuth(Deadline::after(std::chrono::milliseconds(300)));
        if (QByteArrayView(QTest::currentDataTag()) == "hangs") {
            // Once the request is out, the deadline passes without an answer.
            QTRY_COMPARE(m_server->requestsTo(kRouteCreate).size(), 1);
            m_clock->advanceMilliseconds(300);
        }
        try {
            runTask(std::move(auth));
            QFAIL("registration succeeded");
        } catch (const PlatformError &failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), error);
        }
        QVERIFY(!QFile::exists(m_file));
    }
};

QTEST_GUILESS_MAIN(TestInstallations)
#include "tst_installations.moc"
