// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "build_info.h"
#include "single_instance.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// What the command line asks for; where several options are given, the later in this order wins.
enum class Request { run, clean, restore, resume, pause, quit, version, help };

// The program's own options. A new one is a line here and its answer in answerCommandLine().
struct OwnOption
{
    const char *longName;
    char shortName; // 0: none
    Request request;
    const char *description;
};
constexpr OwnOption kOwnOptions[] = {
    {"help", 'h', Request::help, "Displays this help."},
    {"version", 'v', Request::version, "Displays version information."},
    {"quit", 0, Request::quit, "Asks the running Fennory to quit, and ends."},
    {"pause", 0, Request::pause, "Asks the running Fennory to pause cleaning."},
    {"resume", 0, Request::resume, "Asks the running Fennory to resume cleaning."},
    {"clean", 0, Request::clean, "Asks the running Fennory to clean the clipboard now."},
    {"restore", 0, Request::restore, "Asks the running Fennory to put back the formatting it last cleaned."},
};

// Qt's own options, as QGuiApplication, QApplication and the xcb platform read them (with one
// dash or two), and how each takes its value.
enum class Value { none, next, nextOrJoined, joined };
struct QtOption
{
    const char *name;
    Value value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", Value::next},        {"platformpluginpath", Value::next}, {"platformtheme", Value::next},
    {"plugin", Value::next},          {"qwindowgeometry", Value::next},    {"geometry", Value::next},
    {"qwindowicon", Value::next},     {"qwindowtitle", Value::next},       {"session", Value::next},
    {"display", Value::next},         {"name", Value::next},               {"style", Value::nextOrJoined},
    {"stylesheet", Value::nextOrJoined}, {"qmljsdebugger", Value::joined}, {"dialogs", Value::joined},
    {"fontengine", Value::joined},    {"reverse", Value::none},            {"widgetcount", Value::none},
};

struct Parsed
{
    Request request = Request::run;
    QByteArray platform; // Qt's -platform, when given
    QByteArray display; // Qt's -display, when given
    QByteArray error; // what was wrong, for the message
};

const OwnOption *ownOption(const QByteArray &argument)
{
    const auto found = std::find_if(std::begin(kOwnOptions), std::end(kOwnOptions), [&](const OwnOption &option) {
        return argument == QByteArray("--") + option.longName
            || (option.shortName && argument == QByteArray{'-', option.shortName});
    });
    return found == std::end(kOwnOptions) ? nullptr : found;
}

const QtOption *qtOption(const QByteArray &name)
{
    const auto found = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                    [&](const QtOption &option) { return name == option.name; });
    return found == std::end(kQtOptions) ? nullptr : found;
}

Parsed parse(int argc, char *argv[])
{
    Parsed parsed;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith('-') || argument == "-") {
            parsed.error = "unexpected argument " + argument;
            return parsed;
        }
        if (const OwnOption *own = ownOption(argument)) {
            parsed.request = std::max(parsed.request, own->request);
            continue;
        }
        const QByteArray spelled = argument.mid(argument.startsWith("--") ? 2 : 1);
        const qsizetype equals = spelled.indexOf('=');
        const QtOption *qt = qtOption(equals < 0 ? spelled : spelled.left(equals));
        const bool joined = equals >= 0;
        if (!qt || (joined && (qt->value == Value::none || qt->value == Value::next))
            || (!joined && qt->value == Value::joined)) {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
        QByteArray value = spelled.mid(equals + 1);
        if (!joined && qt->value != Value::none) {
            if (i + 1 == argc) {
                parsed.error = "the option " + argument + " needs a value";
                return parsed;
            }
            value = argv[++i];
        }
        if (qstrcmp(qt->name, "platform") == 0)
            parsed.platform = value;
        else if (qstrcmp(qt->name, "display") == 0)
            parsed.display = value;
    }
    return parsed;
}

void printHelp(const char *program)
{
    std::printf("Usage: %s [options]\n"
                "Turns text you copy twice within three seconds into plain, trimmed text.\n\nOptions:\n",
                program);
    for (const OwnOption &option : kOwnOptions) {
        char names[32];
        if (option.shortName)
            std::snprintf(names, sizeof names, "-%c, --%s", option.shortName, option.longName);
        else
            std::snprintf(names, sizeof names, "--%s", option.longName);
        std::printf("  %-15s %s\n", names, option.description);
    }
    std::printf("\nQt's own options, such as -platform, -display and -session, are passed on to Qt.\n");
}

// What the running instance is asked for each request that goes to it.
SingleInstance::Request instanceRequest(Request request)
{
    switch (request) {
    case Request::pause: return SingleInstance::Request::pause;
    case Request::resume: return SingleInstance::Request::resume;
    case Request::clean: return SingleInstance::Request::clean;
    case Request::restore: return SingleInstance::Request::restore;
    default: return SingleInstance::Request::quit;
    }
}

int askRunningInstance(int argc, char *argv[], Request request)
{
    // The running instance is reached over a local socket, which wants an application object;
    // a core one needs no display.
    QCoreApplication application(argc, argv);
    switch (SingleInstance::askRunningInstance(instanceRequest(request))) {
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

} // namespace

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    const Parsed parsed = parse(argc, argv);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "Fennory: %s; see Fennory --help\n", parsed.error.constData());
        return 1;
    }
    switch (parsed.request) {
    case Request::help:
        printHelp(argv[0]);
        return 0;
    case Request::version:
        std::printf("Fennory %s (build %s)\n", FENNORY_VERSION, FENNORY_BUILD_NUMBER);
        return 0;
    case Request::quit:
    case Request::pause:
    case Request::resume:
    case Request::clean:
    case Request::restore:
        return askRunningInstance(argc, argv, parsed.request);
    case Request::run:
        break;
    }
    // Qt takes its own options from the command line; the checks made before it exists read
    // the environment.
    if (!parsed.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", parsed.platform);
    if (!parsed.display.isEmpty())
        qputenv("DISPLAY", parsed.display);
    return std::nullopt;
}
