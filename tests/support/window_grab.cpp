// SPDX-License-Identifier: MIT
// window_grab WINDOW_ID FILE: saves what the X window shows as a PNG and prints the mean
// lightness (0-255) of its pixels, so a script can tell a light window from a dark one.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool isNumber = false;
    const WId window = arguments.value(1).toULongLong(&isNumber);
    if (!isNumber || arguments.size() != 3) {
        std::fprintf(stderr, "usage: window_grab WINDOW_ID FILE\n");
        return 2;
    }
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (image.isNull() || !image.save(arguments.at(2))) {
        std::fprintf(stderr, "window_grab: could not grab or save the window\n");
        return 1;
    }
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    std::printf("%dx%d lightness %lld\n", image.width(), image.height(),
                sum / (qint64(image.width()) * image.height()));
    return 0;
}
