// SPDX-License-Identifier: MIT
// clipboard_probe: prints "<CLOCK_MONOTONIC ns> plain" each time the clipboard changes to text
// that comes without text/html. It asks only for the list of targets, never for the data, so it
// adds one TARGETS request per change and nothing more. Prints "ready" once it listens.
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
        const QMimeData *data = clipboard->mimeData();
        if (!data)
            return;
        // formats() fetches TARGETS once per ownership; hasText()/hasHtml() would reuse it.
        const QStringList formats = data->formats();
        if (formats.contains(QLatin1String("text/plain")) && !formats.contains(QLatin1String("text/html"))) {
            std::printf("%lld plain\n", monotonicNs());
            std::fflush(stdout);
        }
    });
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
