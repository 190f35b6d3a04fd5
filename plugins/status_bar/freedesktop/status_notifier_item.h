// SPDX-License-Identifier: MIT
#pragma once

#include "dbus_menu_exporter.h"

#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QMenu>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

namespace fennory {

// One image of the icon as the protocol carries it: ARGB32 pixels in network byte order.
struct SniPixmap
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using SniPixmapList = QList<SniPixmap>;

struct SniToolTip
{
    QString iconName;
    SniPixmapList pixmaps;
    QString title;
    QString text;
};

// The status-bar icon as a StatusNotifierItem on the session bus, for hosts such as Plasma's
// system tray, GNOME's AppIndicator extension, xfce4-panel or waybar. Written here rather than
// taken from QSystemTrayIcon because Qt's item names a menu object ("/NO_DBUSMENU") that does
// not exist: GNOME then drops the item, and other hosts open an empty menu or their own. This
// item exports its menu (DBusMenuExporter) and names it in `Menu`, so hosts draw it next to the
// icon on a right click; a left click arrives as Activate, and hosts that draw no menu send
// ContextMenu. Both come out of `hostEvent` with the point the host gave.
//
// It registers with the StatusNotifierWatcher now if there is one, and again whenever one
// appears, so a panel that starts after Fennory still shows the icon; a refused registration is
// tried again for a few seconds.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(fennory::SniPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(fennory::SniPixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(fennory::SniPixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(fennory::SniToolTip ToolTip READ toolTip)
    // Ayatana's names for the icon read out by a screen reader (GNOME's AppIndicator extension
    // asks for them with each new icon): what the tooltip says.
    Q_PROPERTY(QString IconAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(QString AttentionAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    // Whether a StatusNotifierWatcher is on the session bus now.
    static bool watcherPresent();

    StatusNotifierItem(const QString &title, const QImage &icon, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Puts the item and its menu on a session-bus connection of their own and takes the item's
    // bus name; false when the session bus cannot be had.
    bool publish();
    // The bus name the item is reached at once published.
    QString serviceName() const { return m_serviceName; }
    void setIcon(const QImage &icon);
    void setToolTip(const QString &toolTip);
    // The menu hosts draw for the item; none leaves it empty.
    void setMenu(QMenu *menu);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("Fennory"); }
    QString title() const { return m_title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return {}; }
    SniPixmapList iconPixmap() const { return m_pixmaps; }
    SniPixmapList noPixmaps() const { return {}; }
    SniToolTip toolTip() const { return {QString(), {}, m_toolTip, QString()}; }
    QString accessibleDescription() const { return m_toolTip; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public Q_SLOTS:
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString &orientation);
    // Plasma hands over an activation token before it sends a click.
    Q_SCRIPTABLE void ProvideXdgActivationToken(const QString &token);

Q_SIGNALS:
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString &status);
    // A host's click, by the status bar's event names, at the point the host gave.
    void hostEvent(const QString &eventName, const QPoint &position);
    void activationTokenProvided(const QString &token);
    // The item was handed to a StatusNotifierWatcher, now or later.
    void hostAppeared();

private:
    void registerWithWatcher();

    QString m_title;
    SniPixmapList m_pixmaps;
    QString m_toolTip;
    DBusMenuExporter m_menu;
    QString m_serviceName;
    QDBusServiceWatcher m_watcher;
    bool m_published = false;
    // Registration tries in a row that the watcher refused.
    int m_attempts = 0;
};

} // namespace fennory

Q_DECLARE_METATYPE(fennory::SniPixmap)
Q_DECLARE_METATYPE(fennory::SniToolTip)
