// SPDX-License-Identifier: MIT
#include "native_toolkit/qt_native_toolkit.h"

#include <QGuiApplication>
#include <QPalette>

namespace fennory {

QCoro::Task<Appearance> QtNativeToolkit::appearance()
{
    co_return appearanceOf(QGuiApplication::palette());
}

QCoro::Task<QColor> QtNativeToolkit::accentColour()
{
    // Qt 6.4's palette has no accent role; desktop themes put their accent in the highlight.
    co_return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace fennory
