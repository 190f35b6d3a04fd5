// SPDX-License-Identifier: MIT
// fake_portal SCHEME: plays the desktop portal's Settings on the session bus, answering
// "color-scheme" with SCHEME (1 dark, 2 light), and prints "ready" once it holds the name.
// Each line read from standard input afterwards (a scheme) becomes the value, announced with
// SettingChanged as the desktop does when the user switches; "announced SCHEME" follows.
#include "portal_fixture.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    bool isNumber = false;
    const uint scheme = application.arguments().value(1).toUInt(&isNumber);
    if (!isNumber) {
        std::fprintf(stderr, "usage: fake_portal SCHEME\n");
        return 2;
    }
    PortalFixture portal(QStringLiteral("fake-portal"));
    portal.colorScheme = scheme;
    if (!portal.publish()) {
        std::fprintf(stderr, "fake_portal: the bus refused the portal's name\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&portal, &input] {
        char line[32];
        const ssize_t length = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (length <= 0) {
            input.setEnabled(false);
            return;
        }
        line[length] = '\0';
        bool isNumber = false;
        const uint next = QByteArray(line).trimmed().toUInt(&isNumber);
        if (!isNumber) {
            std::fprintf(stderr, "fake_portal: not a scheme: %s\n", line);
            return;
        }
        portal.colorScheme = next;
        portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), next);
        std::printf("announced %u\n", next);
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
