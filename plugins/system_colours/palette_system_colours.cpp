// SPDX-License-Identifier: MIT
#include "palette_system_colours.h"

#include <QGuiApplication>
#include <QPalette>

namespace fennory {

QCoro::Task<QColor> PaletteSystemColours::accentColour()
{
    // Qt 6.4's palette has no accent role; desktop themes put their accent in the highlight.
    co_return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QCoro::Task<ElementColours> PaletteSystemColours::elementColours()
{
    const QPalette palette = QGuiApplication::palette();
    const auto colour = [&palette](QPalette::ColorRole role) { return palette.color(QPalette::Active, role); };
    co_return ElementColours{
        .windowBackground = colour(QPalette::Window),
        .controlBackground = colour(QPalette::Base),
        .text = colour(QPalette::WindowText),
        .placeholderText = colour(QPalette::PlaceholderText),
        .selectedBackground = colour(QPalette::Highlight),
        .selectedText = colour(QPalette::HighlightedText),
        .link = colour(QPalette::Link),
        .separator = colour(QPalette::Mid),
    };
}

} // namespace fennory
