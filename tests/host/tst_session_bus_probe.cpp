// SPDX-License-Identifier: MIT
// The start-up's session-bus probe against real Unix sockets: a bus that answers, one that
// takes connections and never answers, one whose queue of unaccepted connections is full, and
// none at all.
#include "session_bus_probe.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A listening Unix socket at `path`, as a bus in one of the states the test needs.
class Listener
{
public:
    enum class Kind { answers, silent, queueFull };

    Listener(const QByteArray &path, Kind kind)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        // A backlog of 0 holds one connection that is not accepted yet; the next finds it full.
        QVERIFY(::listen(m_fd, kind == Kind::queueFull ? 0 : 16) == 0);
        if (kind == Kind::queueFull) {
            m_filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            QVERIFY(::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        }
        if (kind == Kind::answers) {
            // Answers the first client's greeting as a bus would, refusing the mechanism.
            m_server = std::thread([fd = m_fd] {
                const int client = ::accept(fd, nullptr, nullptr);
                if (client < 0)
                    return;
                char greeting[256];
                if (::read(client, greeting, sizeof greeting) > 0)
                    (void)!::write(client, "REJECTED EXTERNAL\r\n", 19);
                ::close(client);
            });
        }
    }
    ~Listener()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_server.joinable())
            m_server.join();
        if (m_filler >= 0)
            ::close(m_filler);
        ::close(m_fd);
    }

private:
    int m_fd = -1;
    int m_filler = -1;
    std::thread m_server;
};

} // namespace

class TestSessionBusProbe : public QObject
{
    Q_OBJECT

private slots:
    void keepsOnlyABusThatTalks_data()
    {
        QTest::addColumn<int>("kind"); // a Listener::Kind, or -1 for no listener at all
        QTest::addColumn<bool>("kept");
        QTest::newRow("answers") << int(Listener::Kind::answers) << true;
        QTest::newRow("never answers") << int(Listener::Kind::silent) << false;
        QTest::newRow("queue full") << int(Listener::Kind::queueFull) << false;
        // Nothing listens: the bus library reports that by itself, at once.
        QTest::newRow("absent") << -1 << true;
    }

    void keepsOnlyABusThatTalks()
    {
        QFETCH(int, kind);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
        std::optional<Listener> listener;
        if (kind >= 0)
            listener.emplace(path, Listener::Kind(kind));
        const QByteArray address = "unix:path=" + path;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QCOMPARE(keepSessionBusIfItAnswers(300ms), kept);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), kept ? address : QByteArray("unix:path=/dev/null"));
    }
};

QTEST_GUILESS_MAIN(TestSessionBusProbe)
#include "tst_session_bus_probe.moc"
