// SPDX-License-Identifier: MIT
#include "qt_native_toolkit.h"

#include "appearance.h"
#include "stated_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace fennory {

QCoro::Task<Appearance> QtNativeToolkit::appearance()
{
    co_return current();
}

QCoro::Task<> QtNativeToolkit::followAppearance(std::function<void(Appearance)> changed)
{
    m_changed = std::move(changed);
    qApp->installEventFilter(this);
    co_await followStatedAppearance(this, [this](std::optional<Appearance> stated) {
        m_stated = stated;
        announce();
    });
}

Appearance QtNativeToolkit::current() const
{
    return m_stated.value_or(appearanceOf(QGuiApplication::palette()));
}

void QtNativeToolkit::announce()
{
    if (m_changed)
        m_changed(current());
}

bool QtNativeToolkit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_stated)
        announce();
    return QObject::eventFilter(watched, event);
}

} // namespace fennory
