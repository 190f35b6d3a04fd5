// SPDX-License-Identifier: MIT
// The system colours as the application palette gives them, each from its own role.
#include "palette_system_colours.h"
#include "support/run_task.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>
#include <functional>

using namespace fennory;

Q_DECLARE_METATYPE(QPalette::ColorRole)

using Field = std::function<QColor(const ElementColours &)>;
Q_DECLARE_METATYPE(Field)

class TestSystemColours : public QObject
{
    Q_OBJECT

    // Every role a colour of its own, so that a colour taken from the wrong role shows.
    static QPalette distinctPalette()
    {
        QPalette palette;
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(QPalette::Active, QPalette::ColorRole(role), QColor::fromHsv(role * 17 % 360, 200, 60 + role * 7));
        return palette;
    }

private Q_SLOTS:
    void cleanup() { QGuiApplication::setPalette(QPalette()); }

    void elementColoursComeFromTheirRoles_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QPalette::ColorRole>("role");
        QTest::newRow("window background") << Field(&ElementColours::windowBackground) << QPalette::Window;
        QTest::newRow("control background") << Field(&ElementColours::controlBackground) << QPalette::Base;
        QTest::newRow("text") << Field(&ElementColours::text) << QPalette::WindowText;
        QTest::newRow("placeholder text") << Field(&ElementColours::placeholderText) << QPalette::PlaceholderText;
        QTest::newRow("selected background") << Field(&ElementColours::selectedBackground) << QPalette::Highlight;
        QTest::newRow("selected text") << Field(&ElementColours::selectedText) << QPalette::HighlightedText;
        QTest::newRow("link") << Field(&ElementColours::link) << QPalette::Link;
        QTest::newRow("separator") << Field(&ElementColours::separator) << QPalette::Mid;
    }

    void elementColoursComeFromTheirRoles()
    {
        QFETCH(Field, field);
        QFETCH(QPalette::ColorRole, role);
        const QPalette palette = distinctPalette();
        QGuiApplication::setPalette(palette);
        PaletteSystemColours colours;
        QCOMPARE(field(runTask(colours.elementColours())), palette.color(QPalette::Active, role));
    }

    void accentFollowsTheTheme()
    {
        PaletteSystemColours colours;
        for (const QColor accent : {QColor(0x3d, 0xae, 0xe9), QColor(0xe9, 0x54, 0x20)}) {
            QPalette palette = distinctPalette();
            palette.setColor(QPalette::Active, QPalette::Highlight, accent);
            QGuiApplication::setPalette(palette);
            QCOMPARE(runTask(colours.accentColour()), accent);
        }
    }
};

QTEST_MAIN(TestSystemColours)
#include "tst_system_colours.moc"
