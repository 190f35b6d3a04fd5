// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "build_info.h"
#include "single_instance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QStringList>

#include <cstdio>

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

// What `--pause`, `--resume` and `--clean` ask of the running instance.
static QList<std::pair<QCommandLineOption, SingleInstance::Request>> requestOptions()
{
    using Request = SingleInstance::Request;
    return {
        {quitOption(), Request::quit},
        {QCommandLineOption(QStringLiteral("pause"), QStringLiteral("Asks the running Fennory to pause cleaning.")),
         Request::pause},
        {QCommandLineOption(QStringLiteral("resume"), QStringLiteral("Asks the running Fennory to resume cleaning.")),
         Request::resume},
        {QCommandLineOption(QStringLiteral("clean"),
                            QStringLiteral("Asks the running Fennory to clean the clipboard now.")),
         Request::clean},
    };
}

static void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Turns text you copy twice within three seconds into plain, trimmed text."));
    parser.addOption(helpOption());
    parser.addVersionOption();
    for (const auto &[option, request] : requestOptions())
        parser.addOption(option);
}

static std::optional<SingleInstance::Request> requestAskedFor(const QCommandLineParser &parser)
{
    for (const auto &[option, request] : requestOptions()) {
        if (parser.isSet(option))
            return request;
    }
    return std::nullopt;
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
        && !requestAskedFor(parser) && parser.positionalArguments().isEmpty())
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
    switch (SingleInstance::askRunningInstance(requestAskedFor(parser).value_or(SingleInstance::Request::quit))) {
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
