// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "build_info.h"
#include "single_instance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QStringList>

#include <cstdio>
#include <cstring>

#if !defined(Q_OS_MACOS)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

// Our own --help: Qt's would also offer --help-all with Qt's options, which this command line,
// read before Qt is, does not take.
static QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
}

static QCommandLineOption quitOption()
{
    return QCommandLineOption(QStringLiteral("quit"), QStringLiteral("Asks the running Fennory to quit, and ends."));
}

static void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Turns text you copy twice within three seconds into plain, trimmed text."));
    parser.addOption(helpOption());
    parser.addVersionOption();
    parser.addOption(quitOption());
}

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    QCommandLineParser parser;
    describe(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Without any option: run, and open no application object here.
    if (parser.parse(arguments) && !parser.isSet(helpOption()) && !parser.isSet(QStringLiteral("version"))
        && !parser.isSet(quitOption()) && parser.positionalArguments().isEmpty())
        return std::nullopt;

    // Everything else ends here; a core application needs no display.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fennory"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FENNORY_VERSION " (build " FENNORY_BUILD_NUMBER ")"));
    // Prints the version or the error, and exits.
    parser.process(application);
    if (parser.isSet(helpOption()))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "Fennory: unexpected argument %s; see Fennory --help\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 1;
    }
    switch (SingleInstance::askRunningInstanceToQuit()) {
    case SingleInstance::QuitAnswer::quitting:
        return 0;
    case SingleInstance::QuitAnswer::notRunning:
        std::fprintf(stderr, "Fennory is not running\n");
        return 1;
    case SingleInstance::QuitAnswer::unanswered:
        std::fprintf(stderr, "Fennory: the running instance did not answer\n");
        return 1;
    }
    return 1;
}

#if defined(Q_OS_MACOS)
bool displayReachable()
{
    return true;
}
#else
static bool x11Reachable(const QByteArray &display)
{
    if (display.isEmpty())
        return false;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reached;
}

static bool waylandReachable()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (!name.startsWith('/'))
        name = qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reached;
}

bool displayReachable()
{
    // Qt tries the platforms in QT_QPA_PLATFORM in order; by default Wayland, then X11.
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "wayland;xcb";
    const QByteArray display = qgetenv("DISPLAY");
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray platform = entry.split(':').constFirst().trimmed();
        if (platform == "xcb") {
            if (x11Reachable(display))
                return true;
        } else if (platform.startsWith("wayland")) {
            if (waylandReachable())
                return true;
        } else if (!platform.isEmpty()) {
            // offscreen, vnc, eglfs and the like need no display server of ours to check.
            return true;
        }
    }
    if (display.isEmpty())
        std::fprintf(stderr, "Fennory: no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it in a graphical session\n");
    else
        std::fprintf(stderr, "Fennory: cannot open the display %s; start it in a graphical session\n",
                     display.constData());
    return false;
}
#endif
