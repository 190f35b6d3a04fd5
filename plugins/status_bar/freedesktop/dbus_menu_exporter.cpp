// SPDX-License-Identifier: MIT
#include "dbus_menu_exporter.h"

#include "core/debug_log.h"

#include <QActionEvent>
#include <QActionGroup>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace fennory {

namespace {
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
constexpr int kRoot = 0;
} // namespace

QDBusObjectPath DBusMenuExporter::path()
{
    return QDBusObjectPath(QStringLiteral("/MenuBar"));
}

DBusMenuExporter::DBusMenuExporter(QObject *parent)
    : QObject(parent)
{
    registerDBusMenuTypes();
}

DBusMenuExporter::~DBusMenuExporter()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection(m_connectionName).unregisterObject(path().path());
}

bool DBusMenuExporter::publish(QDBusConnection bus)
{
    if (!bus.registerObject(path().path(), this,
                            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals
                                | QDBusConnection::ExportAllProperties))
        return false;
    m_connectionName = bus.name();
    return true;
}

void DBusMenuExporter::setMenu(QMenu *menu)
{
    if (m_menu == menu)
        return;
    if (m_menu)
        m_menu->removeEventFilter(this);
    m_menu = menu;
    m_ids.clear();
    if (m_menu) {
        m_menu->installEventFilter(this);
        // A menu deleted while exported leaves an empty one.
        connect(m_menu, &QObject::destroyed, this, [this] {
            m_ids.clear();
            layoutChanged();
        });
    }
    layoutChanged();
}

QString DBusMenuExporter::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

QString DBusMenuExporter::label(const QString &text)
{
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('_'))
            label += QStringLiteral("__");
        else if (c == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            label += text.at(++i);
        else if (c == QLatin1Char('&'))
            label += QLatin1Char('_');
        else
            label += c;
    }
    return label;
}

bool DBusMenuExporter::known(int id) const
{
    return id == kRoot || action(id);
}

QAction *DBusMenuExporter::action(int id) const
{
    if (!m_menu || id == kRoot)
        return nullptr;
    QAction *found = m_ids.key(id, nullptr);
    return found && m_menu->actions().contains(found) ? found : nullptr;
}

int DBusMenuExporter::idOf(QAction *action)
{
    auto found = m_ids.find(action);
    if (found == m_ids.end())
        found = m_ids.insert(action, ++m_lastId);
    return found.value();
}

QVariantMap DBusMenuExporter::properties(int id, const QStringList &names)
{
    QVariantMap all;
    if (id == kRoot) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (const QAction *entry = action(id)) {
        // Written out even where they are the protocol's defaults: some hosts read them as given.
        all.insert(QStringLiteral("enabled"), entry->isEnabled());
        all.insert(QStringLiteral("visible"), entry->isVisible());
        if (entry->isSeparator()) {
            all.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            all.insert(QStringLiteral("label"), label(entry->text()));
            if (entry->isCheckable()) {
                const bool radio = entry->actionGroup() && entry->actionGroup()->isExclusive();
                all.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
                all.insert(QStringLiteral("toggle-state"), entry->isChecked() ? 1 : 0);
            }
        }
    }
    if (names.isEmpty())
        return all;
    QVariantMap asked;
    for (const QString &name : names) {
        if (all.contains(name))
            asked.insert(name, all.value(name));
    }
    return asked;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                 DBusMenuLayoutItem &layout)
{
    if (!known(parentId)) {
        sendErrorReply(kInvalidArgs, QStringLiteral("no menu entry %1").arg(parentId));
        return 0;
    }
    layout = {parentId, properties(parentId, propertyNames), {}};
    // Entries have no children of their own; only the root lists any, at a depth of 1 or more
    // (-1 meaning all levels).
    if (parentId == kRoot && recursionDepth != 0 && m_menu) {
        for (QAction *entry : m_menu->actions()) {
            const int id = idOf(entry);
            layout.children.append({id, properties(id, propertyNames), {}});
        }
    }
    return m_revision;
}

DBusMenuItemList DBusMenuExporter::GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
{
    DBusMenuItemList items;
    for (const int id : ids) {
        if (known(id))
            items.append({id, properties(id, propertyNames)});
    }
    return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString &name)
{
    const QVariantMap all = properties(id, {});
    if (!known(id) || !all.contains(name)) {
        sendErrorReply(kInvalidArgs, QStringLiteral("no property %1 on menu entry %2").arg(name).arg(id));
        return {};
    }
    return QDBusVariant(all.value(name));
}

bool DBusMenuExporter::handleEvent(int id, const QString &eventId)
{
    if (!known(id))
        return false;
    QAction *entry = action(id);
    if (eventId == QLatin1String("clicked") && entry && entry->isEnabled() && entry->isVisible() && !entry->isSeparator()) {
        // After the answer: a host may wait for it, and the entry may end the program.
        QMetaObject::invokeMethod(entry, &QAction::trigger, Qt::QueuedConnection);
    }
    return true;
}

void DBusMenuExporter::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    if (!handleEvent(id, eventId)) {
        qCInfo(lcPlatform).noquote() << "status-bar menu: event" << eventId << "for unknown entry" << id;
        sendErrorReply(kInvalidArgs, QStringLiteral("no menu entry %1").arg(id));
    }
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent> &events)
{
    QList<int> idErrors;
    for (const DBusMenuEvent &event : events) {
        if (!handleEvent(event.id, event.eventId))
            idErrors.append(event.id);
    }
    return idErrors;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    if (!known(id))
        sendErrorReply(kInvalidArgs, QStringLiteral("no menu entry %1").arg(id));
    // The layout the host has is always current: LayoutUpdated tells it of every change.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    for (const int id : ids) {
        if (!known(id))
            idErrors.append(id);
    }
    return {};
}

bool DBusMenuExporter::eventFilter(QObject *watched, QEvent *event)
{
    // A menu on its way out is a QMenu no longer (its destructors have run down to QWidget's), and
    // its last events want no answer: `destroyed` forgets its entries.
    if (qobject_cast<QMenu *>(watched) && watched == m_menu) {
        switch (event->type()) {
        case QEvent::ActionRemoved:
            // Its id is not handed on to an action made later at the same address.
            m_ids.remove(static_cast<QActionEvent *>(event)->action());
            layoutChanged();
            break;
        case QEvent::ActionAdded:
        case QEvent::ActionChanged: layoutChanged(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::layoutChanged()
{
    ++m_revision;
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        emit LayoutUpdated(m_revision, kRoot);
    });
}

} // namespace fennory
