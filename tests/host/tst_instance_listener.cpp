// SPDX-License-Identifier: MIT
// The running instance's end of the single-instance channel, with real local sockets: what it
// answers, and the bounds that keep launches that misbehave from filling it or the process.
#include "instance_listener.h"

#include "support/log_capture.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/socket.h>
#include <vector>

class TestInstanceListener : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<InstanceListener> m_listener;
    QByteArrayList m_requests;

    QString path() const { return m_folder->path() + QStringLiteral("/channel.sock"); }

    std::unique_ptr<QLocalSocket> connectClient()
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path());
        if (!socket->waitForConnected(2000))
            return nullptr;
        return socket;
    }

    // Whether the listener closed SOCKET within MS, and what it had answered by then.
    static bool closedWithin(QLocalSocket &socket, int ms, QByteArray *answer)
    {
        QDeadlineTimer deadline(ms);
        while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
            QTest::qWait(10);
        *answer += socket.readAll();
        return socket.state() != QLocalSocket::ConnectedState;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_requests.clear();
        m_listener = std::make_unique<InstanceListener>(
            [this](const QByteArray &request, const InstanceListener::Reply &reply) {
                m_requests << request;
                if (request == "ping\n" || request.size() == InstanceListener::kLongestRequest)
                    reply("pong\n");
            });
        QVERIFY(m_listener->listen(path()));
    }

    void cleanup() { m_listener.reset(); }

    void requestLines_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("endsWriting");
        QTest::addColumn<QByteArray>("handled");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("logged");
        const QByteArray longest = QByteArray(InstanceListener::kLongestRequest - 1, 'x') + '\n';
        QTest::newRow("a request") << QByteArray("ping\n") << false << QByteArray("ping\n") << QByteArray("pong\n")
                                   << QString();
        QTest::newRow("a request not answered") << QByteArray("other\n") << false << QByteArray("other\n")
                                                << QByteArray() << QString();
        QTest::newRow("the longest request") << longest << false << longest << QByteArray("pong\n") << QString();
        QTest::newRow("a byte longer") << QByteArray(InstanceListener::kLongestRequest, 'x') << false << QByteArray()
                                       << QByteArray() << QStringLiteral("refused a request longer than 4096 bytes");
        QTest::newRow("only the first line") << QByteArray("ping\nping\n") << false << QByteArray("ping\n")
                                             << QByteArray("pong\n") << QString();
        QTest::newRow("ended without a newline") << QByteArray("ping") << true << QByteArray() << QByteArray()
                                                 << QString();
        QTest::newRow("nothing sent") << QByteArray() << false << QByteArray() << QByteArray()
                                      << QStringLiteral("sent no request within 2000 ms");
    }

    // Each connection carries one request line; it is closed after it, or when it cannot be one.
    void requestLines()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, endsWriting);
        QFETCH(QByteArray, handled);
        QFETCH(QByteArray, answer);
        QFETCH(QString, logged);
        LogCapture log;
        std::unique_ptr<QLocalSocket> client = connectClient();
        QVERIFY(client);
        client->write(sent);
        QVERIFY(client->waitForBytesWritten(2000) || sent.isEmpty());
        if (endsWriting)
            QCOMPARE(::shutdown(int(client->socketDescriptor()), SHUT_WR), 0);
        QByteArray answered;
        QVERIFY(closedWithin(*client, InstanceListener::kRequestMs + 2000, &answered));
        QCOMPARE(answered, answer);
        QCOMPARE(m_requests, handled.isEmpty() ? QByteArrayList() : QByteArrayList {handled});
        if (!logged.isEmpty())
            QVERIFY2(log.lines().join(QLatin1Char('\n')).contains(logged), qPrintable(log.lines().join('\n')));
    }

    // A launch beyond the limit is closed at once, not queued behind the silent ones; once they
    // are gone, launches are answered again.
    void connectionsBeyondTheLimitAreClosed()
    {
        LogCapture log;
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < InstanceListener::kMaxConnections; ++i) {
            silent.push_back(connectClient());
            QVERIFY(silent.back());
        }
        std::unique_ptr<QLocalSocket> extra = connectClient();
        QVERIFY(extra);
        QByteArray answered;
        QVERIFY(closedWithin(*extra, 1000, &answered));
        QVERIFY(answered.isEmpty());
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("16 are open already")));
        for (const auto &socket : silent)
            QCOMPARE(socket->state(), QLocalSocket::ConnectedState);
        silent.clear();
        QTest::qWait(100);
        std::unique_ptr<QLocalSocket> later = connectClient();
        QVERIFY(later);
        later->write("ping\n");
        QVERIFY(closedWithin(*later, 2000, &answered));
        QCOMPARE(answered, QByteArray("pong\n"));
    }

    // A socket left by an instance that died is replaced; the socket is this user's alone.
    void listenReplacesALeftSocket()
    {
        m_listener.reset();
        QFile left(path());
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        InstanceListener listener([](const QByteArray &, const InstanceListener::Reply &reply) { reply("pong\n"); });
        QVERIFY(listener.listen(path()));
        QCOMPARE(QFileInfo(path()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        std::unique_ptr<QLocalSocket> client = connectClient();
        QVERIFY(client);
    }

    void tooLongAPathIsRefusedWithItsReason()
    {
        LogCapture log;
        InstanceListener listener([](const QByteArray &, const InstanceListener::Reply &) {});
        QVERIFY(!listener.listen(m_folder->path() + QLatin1Char('/') + QString(200, QLatin1Char('s'))));
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("over the limit of")));
    }
};

QTEST_MAIN(TestInstanceListener)
#include "tst_instance_listener.moc"
