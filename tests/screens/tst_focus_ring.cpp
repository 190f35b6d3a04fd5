// SPDX-License-Identifier: MIT
// The keyboard focus shows as a ring around the focused control, in both appearances at 3:1 or
// more against the grounds next to it, and follows the focus, the control's moves and scrolling.
#include "control_style.h"
#include "focus_ring.h"
#include "support/contrast.h"
#include "theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace fennory;

// A page as the window has them: controls in a scroll area that is shorter than they are.
struct ScrolledControls
{
    QWidget page;
    QScrollArea *scroll = nullptr;
    QList<QWidget *> controls;

    explicit ScrolledControls(const QPalette &palette)
    {
        page.setPalette(palette);
        page.resize(300, 200);
        auto *fill = new QVBoxLayout(&page);
        fill->setContentsMargins(0, 0, 0, 0);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(60);
        controls = {new QCheckBox, new QComboBox, new QCheckBox, new QCheckBox};
        for (QWidget *control : controls)
            column->addWidget(control, 0, Qt::AlignLeft);
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        fill->addWidget(scroll);
    }
};

class TestFocusRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appearances_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void standsOutFromEveryGround_data() { appearances_data(); }
    void standsOutFromEveryGround()
    {
        QFETCH(bool, dark);
        AppTheme theme;
        theme.setBrightness(dark ? Brightness::Dark : Brightness::Light);
        const QPalette palette = theme.palette();
        const QColor ring = focusRingColour(palette);
        for (const QPalette::ColorRole ground : {QPalette::Base, QPalette::Window})
            QVERIFY2(contrastRatio(ring, palette.color(ground)) >= 3.0,
                     qPrintable(QStringLiteral("ring %1 on %2: %3:1").arg(ring.name(), palette.color(ground).name())
                                    .arg(contrastRatio(ring, palette.color(ground)))));
    }

    // Drawn where the focused control is, in the ring's colour, and nowhere near the others.
    void followsTheFocus_data() { appearances_data(); }
    void followsTheFocus()
    {
        QFETCH(bool, dark);
        AppTheme theme;
        theme.setBrightness(dark ? Brightness::Dark : Brightness::Light);
        ScrolledControls page(theme.palette());
        auto *ring = new FocusRing(&page.page);
        page.page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.page));
        const QColor colour = focusRingColour(page.page.palette());

        for (QWidget *control : {page.controls[1], page.controls[0]}) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(ring->target(), control);
            QCoreApplication::processEvents();
            const QImage picture = page.page.grab().toImage();
            const qreal scale = picture.devicePixelRatio();
            const QRect place(control->mapTo(&page.page, QPoint(0, 0)), control->size());
            // The middle of the ring's left side, level with the control's centre.
            const QPoint onRing(place.left() - FocusRing::gap - 1, place.center().y());
            QCOMPARE(picture.pixelColor(onRing * scale).rgb(), colour.rgb());
            // Beside every other control, the ground.
            for (QWidget *other : page.controls) {
                if (other == control || !other->visibleRegion().boundingRect().contains(other->rect().center()))
                    continue;
                const QPoint beside(other->mapTo(&page.page, QPoint(0, other->height() / 2)) - QPoint(FocusRing::gap + 1, 0));
                QVERIFY(picture.pixelColor(beside * scale).rgb() != colour.rgb());
            }
        }
    }

    // Scrolled, the ring moves with the control; scrolled out of view, it is gone.
    void movesWithScrolling()
    {
        AppTheme theme;
        ScrolledControls page(theme.palette());
        auto *ring = new FocusRing(&page.page);
        page.page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.page));
        QWidget *first = page.controls.first();
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(ring->target(), first);
        QTRY_VERIFY(ring->isVisible());
        QScrollBar *bar = page.scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(!ring->isVisible());
        bar->setValue(0);
        QTRY_VERIFY(ring->isVisible());
    }
};

QTEST_MAIN(TestFocusRing)
#include "tst_focus_ring.moc"
