// SPDX-License-Identifier: MIT
// screenshot_probe: answers the desktop tests' questions about screenshots.
//   colour IMAGE X Y W H      prints the mean colour of the region as "R G B"
//   changed BEFORE AFTER      prints the smallest "X Y W H" that holds every pixel that differs
//                             between two pictures of one size; fails when none does
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <cstdio>

static int usage()
{
    std::fprintf(stderr, "usage: screenshot_probe colour IMAGE X Y W H | changed BEFORE AFTER\n");
    return 2;
}

static QImage load(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        std::fprintf(stderr, "screenshot_probe: cannot read %s\n", qPrintable(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

static QRect regionArgument(const QStringList &arguments, int first)
{
    return QRect(arguments.at(first).toInt(), arguments.at(first + 1).toInt(), arguments.at(first + 2).toInt(),
                 arguments.at(first + 3).toInt());
}

static int meanColour(const QImage &image, const QRect &asked)
{
    const QRect region = asked.intersected(image.rect());
    if (region.isEmpty() || region != asked) {
        std::fprintf(stderr, "screenshot_probe: the region lies outside the image\n");
        return 1;
    }
    qint64 red = 0, green = 0, blue = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    const qint64 count = qint64(region.width()) * region.height();
    std::printf("%lld %lld %lld\n", red / count, green / count, blue / count);
    return 0;
}

static int changedRegion(const QImage &before, const QImage &after)
{
    if (before.size() != after.size()) {
        std::fprintf(stderr, "screenshot_probe: the pictures differ in size\n");
        return 1;
    }
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    if (changed.isEmpty())
        return 1;
    std::printf("%d %d %d %d\n", changed.x(), changed.y(), changed.width(), changed.height());
    return 0;
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 7 && arguments.at(1) == QLatin1String("colour")) {
        const QImage image = load(arguments.at(2));
        if (image.isNull())
            return 1;
        return meanColour(image, regionArgument(arguments, 3));
    }
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("changed")) {
        const QImage before = load(arguments.at(2));
        const QImage after = load(arguments.at(3));
        if (before.isNull() || after.isNull())
            return 1;
        return changedRegion(before, after);
    }
    return usage();
}
