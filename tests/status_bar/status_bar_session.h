// SPDX-License-Identifier: MIT
#pragma once

#include "support/process_group.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QVariant>
#include <optional>

// A helper program in a process group of its own; stopping it ends the whole group.
class HelperProcess
{
public:
    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(const HelperProcess &) = delete;
    HelperProcess &operator=(const HelperProcess &) = delete;

    // Starts `program`; with `readyLine`, returns once the program printed that line.
    bool start(const QString &program, const QStringList &arguments, const QByteArray &readyLine = {});
    void stop();
    // Every line printed so far, in order.
    QStringList lines();
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QStringList m_lines;
};

// The recording StatusNotifierWatcher (fake_status_notifier_watcher) on the session bus.
class FakeStatusNotifierWatcher
{
public:
    bool start();
    // The items registered now, each "bus-name/object-path".
    QStringList items();

private:
    HelperProcess m_process;
};

// A method call to the item `item` ("bus-name/object-path"), answered while the event loop runs,
// so the item may live in this very process.
QDBusMessage callItem(const QString &item, const QString &method, const QVariantList &arguments = {});
// A property of the item's org.kde.StatusNotifierItem interface.
QVariant itemProperty(const QString &item, const QString &name);
// The images of an IconPixmap property (ARGB32 in network byte order on the bus).
QList<QImage> iconPixmaps(const QVariant &property);

// A StatusNotifier host's view of an item's exported menu (com.canonical.dbusmenu), read as a
// panel reads it: over a connection of its own to the session bus, at the object the item's
// `Menu` property names, and told of changes by LayoutUpdated.
class MenuHost : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        int id = 0;
        QVariantMap properties;
        QList<Entry> children;
    };

    // `item`: "bus-name/object-path" of the StatusNotifierItem.
    explicit MenuHost(const QString &item);
    ~MenuHost() override;

    // The object path the item's `Menu` names, or nothing when it names none.
    QString menuPath() const { return m_menuPath; }
    // A method of the menu, answered while the event loop runs.
    QDBusMessage call(const QString &method, const QVariantList &arguments = {});
    // A property of the menu object.
    QVariant property(const QString &name);
    // GetLayout(0, -1, []): the root and its entries; `revision` and the answer's `signature`
    // when asked for. Nothing when the call failed.
    std::optional<Entry> layout(uint *revision = nullptr, QString *signature = nullptr);
    // The entries' labels in order, "--" for a separator.
    QStringList labels();
    // The id of the entry labelled `label`, or -1.
    int idOf(const QString &label);
    // Event(id, "clicked") as a host sends it when the user picks the entry.
    QDBusMessage click(int id);

    // The revisions LayoutUpdated announced, in order.
    QList<uint> layoutUpdates;

private Q_SLOTS:
    void onLayoutUpdated(uint revision, int parent);

private:
    QDBusMessage send(QDBusMessage message);

    QString m_connectionName;
    QString m_service;
    QString m_menuPath;
};

// Notes every menu this process shows while it lives, however briefly the menu stays open.
class ShownMenus : public QObject
{
public:
    ShownMenus();
    ~ShownMenus() override;
    QList<QPointer<QMenu>> menus;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Runs xdotool with `arguments`; its output, or nothing when it failed.
std::optional<QString> xdotool(const QStringList &arguments);
// Moves the pointer to `globalPosition` and clicks `button` there; false when xdotool failed.
bool clickAt(const QPoint &globalPosition, int button = 1);
