// SPDX-License-Identifier: MIT
// Every control's border stands out at 3:1 or more from what lies next to it, in the light and
// the dark appearance: measured on the pixels Fusion and our style draw.
#include "control_style.h"
#include "support/contrast.h"
#include "theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

using namespace fennory;

// Walks right along row `y` from `x`, where the window's ground shows, to the control's edge, and
// returns the edge pixel that stands out most from the ground among the first three that differ.
static QColor edgeAt(const QImage &image, int x, int y)
{
    const QColor ground = image.pixelColor(x, y);
    QColor strongest = ground;
    int seen = 0;
    for (int at = x; at < image.width() && seen < 3; ++at) {
        const QColor pixel = image.pixelColor(at, y);
        if (pixel == ground && seen == 0)
            continue;
        ++seen;
        if (contrastRatio(pixel, ground) > contrastRatio(strongest, ground))
            strongest = pixel;
    }
    return strongest;
}

class TestControlBorders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        useContrastBorders();
        QVERIFY(qobject_cast<ContrastBorderStyle *>(QApplication::style()));
    }

    void bordersStandOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void bordersStandOut()
    {
        QFETCH(bool, dark);
        AppTheme theme;
        theme.setBrightness(dark ? Brightness::Dark : Brightness::Light);
        QWidget page;
        page.setPalette(theme.palette());
        page.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(20, 20, 20, 20);
        auto *box = new QCheckBox;
        auto *popup = new QComboBox;
        popup->addItems({QStringLiteral("2"), QStringLiteral("3")});
        auto *button = new QPushButton(QStringLiteral("Download now"));
        column->addWidget(box);
        column->addWidget(popup);
        column->addWidget(button);
        page.resize(240, 160);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage image = page.grab().toImage();
        const QColor ground = theme.palette().color(QPalette::Window);

        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .translated(box->pos());
        const QColor boxEdge = edgeAt(image, indicator.left() - 3, indicator.center().y());
        const QColor inside = image.pixelColor(indicator.center());
        QVERIFY2(contrastRatio(boxEdge, ground) >= 3.0, qPrintable(QStringLiteral("check box %1 on %2: %3:1")
                                                                  .arg(boxEdge.name(), ground.name())
                                                                  .arg(contrastRatio(boxEdge, ground))));
        QVERIFY2(contrastRatio(boxEdge, inside) >= 3.0, qPrintable(QStringLiteral("check box %1 around %2: %3:1")
                                                                  .arg(boxEdge.name(), inside.name())
                                                                  .arg(contrastRatio(boxEdge, inside))));

        for (QWidget *control : {static_cast<QWidget *>(popup), static_cast<QWidget *>(button)}) {
            const QColor edge = edgeAt(image, control->x() - 3, control->geometry().center().y());
            QVERIFY2(contrastRatio(edge, ground) >= 3.0, qPrintable(QStringLiteral("%1 %2 on %3: %4:1")
                                                                   .arg(QString::fromLatin1(control->metaObject()->className()),
                                                                        edge.name(), ground.name())
                                                                   .arg(contrastRatio(edge, ground))));
        }
    }
};

QTEST_MAIN(TestControlBorders)
#include "tst_control_borders.moc"
