// SPDX-License-Identifier: MIT
// fake_portal SCHEME: plays the desktop portal's Settings on the session bus, answering
// "color-scheme" with SCHEME (1 dark, 2 light), and prints "ready" once it holds the name.
#include "portal_fixture.h"

#include <QCoreApplication>
#include <cstdio>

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
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
