// SPDX-License-Identifier: MIT
// bare_qt_watcher: the least a Qt 6 program does to follow the clipboard. On every change it
// reads the text and the HTML, then prints "<CLOCK_MONOTONIC ns> read <text chars> <html chars>".
// Prints "ready" once it listens.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "monotonic_clock.h"

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
        const QString text = clipboard->text();
        const QMimeData *data = clipboard->mimeData();
        const QString html = data ? data->html() : QString();
        std::printf("%lld read %lld %lld\n", monotonicNs(), static_cast<long long>(text.size()),
                    static_cast<long long>(html.size()));
        std::fflush(stdout);
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
