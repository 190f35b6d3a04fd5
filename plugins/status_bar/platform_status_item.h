// SPDX-License-Identifier: MIT
#pragma once

#include "status_bar/status_bar_service.h"

#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace fennory {

// The platform's side of the status-bar icon, beside Qt's QSystemTrayIcon. On freedesktop
// desktops it is our own StatusNotifierItem with its exported menu, and a template image is
// drawn on a badge, since panels there do not tint masks; on macOS Qt's icon is the native one
// and tints the template. Each platform's folder defines it, with the platform's click
// convention.
class PlatformStatusItem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // How Qt's tray icon shows `image` here.
    static QIcon trayIcon(const QImage &image, bool isTemplate);
    // What a status-item event asks of the application by this platform's convention.
    static StatusItemAction actionFor(const QString &eventName);

    // Shows `image` on the platform's own item, made the first time as a child of `window`;
    // true while a host shows that item, so that Qt's icon would be a second one.
    bool show(QWidget &window, const QImage &image, bool isTemplate);
    void remove();
    // Whether a status bar is there for the platform's own item now.
    bool hostPresent() const;
    // Kept for an item made later, too.
    void setToolTip(const QString &toolTip);
    void setMenu(QMenu *menu);
    // Brings `window` to the front, with what a host handed over for that, if anything.
    void raise(QWidget &window);

Q_SIGNALS:
    // What the host did with the item ("click", "right-click"), and where.
    void hostEvent(const QString &eventName, const QPoint &position);
    // A host appeared for the item after it was shown.
    void hostAppeared();

private:
    QPointer<QObject> m_item;
    QString m_toolTip;
    QPointer<QMenu> m_menu;
    QString m_activationToken;
};

} // namespace fennory
