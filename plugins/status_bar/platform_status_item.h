// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace fennory {

// The platform's side of the status-bar icon, beside Qt's QSystemTrayIcon. On freedesktop
// desktops it is our own StatusNotifierItem, and a template image is drawn on a badge, since
// panels there do not tint masks; on macOS Qt's icon is the native one and tints the template.
// Each platform's folder defines it.
class PlatformStatusItem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // How Qt's tray icon shows `image` here.
    static QIcon trayIcon(const QImage &image, bool isTemplate);

    // Shows `image` on the platform's own item, made the first time as a child of `window`;
    // true while a host shows that item, so that Qt's icon would be a second one.
    bool show(QWidget &window, const QImage &image, bool isTemplate);
    void remove();

Q_SIGNALS:
    // What the host did with the item ("click", "right-click").
    void hostEvent(const QString &eventName);
    // A host appeared for the item after it was shown.
    void hostAppeared();

private:
    QPointer<QObject> m_item;
};

} // namespace fennory
