// SPDX-License-Identifier: MIT
#pragma once

#include "dbus_menu_types.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>

namespace fennory {

// A QMenu exported as com.canonical.dbusmenu, the menu a StatusNotifier host draws next to the
// icon itself (the only way a menu lands at the icon on Wayland). The host reads the layout,
// entry ids and properties, and reports a click on an entry with Event(id, "clicked"), which
// triggers that entry's QAction: the same path as a click in the QMenu. Entries are one level
// deep, as the status-bar menu's are.
//
// Every entry gets a new id whenever the menu is replaced, so an Event a host sends from a layout
// it read before never triggers an entry of the newer menu. Any change to the menu (another menu,
// an entry added, removed or changed) raises the revision and sends LayoutUpdated once per turn
// of the event loop.
class DBusMenuExporter : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection", ""
        "  <interface name=\"com.canonical.dbusmenu\">\n"
        "    <property name=\"Version\" type=\"u\" access=\"read\"/>\n"
        "    <property name=\"TextDirection\" type=\"s\" access=\"read\"/>\n"
        "    <property name=\"Status\" type=\"s\" access=\"read\"/>\n"
        "    <property name=\"IconThemePath\" type=\"as\" access=\"read\"/>\n"
        "    <method name=\"GetLayout\">\n"
        "      <arg type=\"i\" name=\"parentId\" direction=\"in\"/>\n"
        "      <arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/>\n"
        "      <arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>\n"
        "      <arg type=\"u\" name=\"revision\" direction=\"out\"/>\n"
        "      <arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"GetGroupProperties\">\n"
        "      <arg type=\"ai\" name=\"ids\" direction=\"in\"/>\n"
        "      <arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>\n"
        "      <arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"GetProperty\">\n"
        "      <arg type=\"i\" name=\"id\" direction=\"in\"/>\n"
        "      <arg type=\"s\" name=\"name\" direction=\"in\"/>\n"
        "      <arg type=\"v\" name=\"value\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"Event\">\n"
        "      <arg type=\"i\" name=\"id\" direction=\"in\"/>\n"
        "      <arg type=\"s\" name=\"eventId\" direction=\"in\"/>\n"
        "      <arg type=\"v\" name=\"data\" direction=\"in\"/>\n"
        "      <arg type=\"u\" name=\"timestamp\" direction=\"in\"/>\n"
        "    </method>\n"
        "    <method name=\"EventGroup\">\n"
        "      <arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>\n"
        "      <arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"AboutToShow\">\n"
        "      <arg type=\"i\" name=\"id\" direction=\"in\"/>\n"
        "      <arg type=\"b\" name=\"needUpdate\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"AboutToShowGroup\">\n"
        "      <arg type=\"ai\" name=\"ids\" direction=\"in\"/>\n"
        "      <arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/>\n"
        "      <arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <signal name=\"ItemsPropertiesUpdated\">\n"
        "      <arg type=\"a(ia{sv})\" name=\"updatedProps\" direction=\"out\"/>\n"
        "      <arg type=\"a(ias)\" name=\"removedProps\" direction=\"out\"/>\n"
        "    </signal>\n"
        "    <signal name=\"LayoutUpdated\">\n"
        "      <arg type=\"u\" name=\"revision\" direction=\"out\"/>\n"
        "      <arg type=\"i\" name=\"parent\" direction=\"out\"/>\n"
        "    </signal>\n"
        "    <signal name=\"ItemActivationRequested\">\n"
        "      <arg type=\"i\" name=\"id\" direction=\"out\"/>\n"
        "      <arg type=\"u\" name=\"timestamp\" direction=\"out\"/>\n"
        "    </signal>\n"
        "  </interface>\n")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    // Where the menu is exported beside the item.
    static QDBusObjectPath path();

    explicit DBusMenuExporter(QObject *parent = nullptr);
    ~DBusMenuExporter() override;

    // Puts the object on `bus` at path(); false when that cannot be done.
    bool publish(QDBusConnection bus);
    // The menu shown from now on; none exports an empty menu.
    void setMenu(QMenu *menu);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The protocol's form of a QAction's text: "&" marks the mnemonic in Qt, "_" on the bus.
    static QString label(const QString &text);

public Q_SLOTS:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                fennory::DBusMenuLayoutItem &layout);
    Q_SCRIPTABLE fennory::DBusMenuItemList GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
    Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    // QtDBus finds the types of arguments by name, which a typedef does not have.
    Q_SCRIPTABLE QList<int> EventGroup(const QList<fennory::DBusMenuEvent> &events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

Q_SIGNALS:
    Q_SCRIPTABLE void ItemsPropertiesUpdated(const fennory::DBusMenuItemList &updatedProps,
                                             const fennory::DBusMenuItemKeysList &removedProps);
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The entry `id` names: the root (0) or an action of the menu; false when there is none.
    bool known(int id) const;
    QAction *action(int id) const;
    int idOf(QAction *action);
    QVariantMap properties(int id, const QStringList &names);
    // Applies an event; false when `id` names no entry.
    bool handleEvent(int id, const QString &eventId);
    void layoutChanged();

    QPointer<QMenu> m_menu;
    QHash<QAction *, int> m_ids;
    int m_lastId = 0;
    uint m_revision = 1;
    bool m_updatePending = false;
    // The connection the menu is published on; empty while it is not.
    QString m_connectionName;
};

} // namespace fennory
