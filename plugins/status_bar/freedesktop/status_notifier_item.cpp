// SPDX-License-Identifier: MIT
#include "status_notifier_item.h"

#include "core/debug_log.h"
#include "host_coordinates.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <QtEndian>

namespace fennory {

QDBusArgument &operator<<(QDBusArgument &argument, const SniPixmap &pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierItem");
constexpr int kAttempts = 20;
constexpr int kRetryMs = 250;

SniPixmapList pixmapsOf(const QImage &icon)
{
    if (icon.isNull())
        return {};
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap{image.width(), image.height(), {}};
    pixmap.pixels.resize(qsizetype(image.width()) * image.height() * 4);
    uchar *out = reinterpret_cast<uchar *>(pixmap.pixels.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4)
            qToBigEndian<quint32>(line[x], out);
    }
    return {pixmap};
}
} // namespace

bool StatusNotifierItem::watcherPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kWatcher);
}

StatusNotifierItem::StatusNotifierItem(const QString &title, const QImage &icon, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_pixmaps(pixmapsOf(icon))
    , m_menu(this)
    , m_watcher(kWatcher, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration)
{
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmapList>();
    qDBusRegisterMetaType<SniToolTip>();
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::registerWithWatcher);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!m_published)
        return;
    // Closing the item's own connection takes its names and objects off the bus, and is what
    // tells every watcher that the item is gone: one that knows it by its object path watches
    // the connection's unique name.
    QDBusConnection::disconnectFromBus(m_serviceName);
}

bool StatusNotifierItem::publish()
{
    static int lastInstance = 0;
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++lastInstance);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_serviceName);
    const auto giveUp = [&](const char *what) {
        qCWarning(lcPlatform).noquote() << what << bus.lastError().message();
        QDBusConnection::disconnectFromBus(m_serviceName);
        return false;
    };
    if (!bus.isConnected())
        return giveUp("cannot publish the status-bar item:");
    // The menu is there before any host is told of the item: GNOME reads `Menu` at once.
    if (!m_menu.publish(bus))
        return giveUp("cannot publish the status-bar menu:");
    if (!bus.registerObject(kPath, this,
                            QDBusConnection::ExportAllProperties | QDBusConnection::ExportScriptableSlots
                                | QDBusConnection::ExportScriptableSignals)
        || !bus.registerService(m_serviceName))
        return giveUp("cannot publish the status-bar item:");
    m_published = true;
    registerWithWatcher();
    return true;
}

void StatusNotifierItem::registerWithWatcher()
{
    if (!m_published)
        return;
    // Without a watcher now, the service watcher brings us back here when one appears.
    if (!watcherPresent())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    // Named by its object path on this connection, as every host accepts. Named by the bus name
    // instead, GNOME's AppIndicator extension also watches that name, and when the name's first
    // report comes between the answer to its property query and the end of its set-up, it
    // forgets the item's Id and Menu and drops the item (seen in 6 starts of 10 under load).
    call << kPath;
    // Sent from the item's connection: a watcher takes the sender for the item's bus name.
    auto *pending = new QDBusPendingCallWatcher(QDBusConnection(m_serviceName).asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        if (!pending->isError()) {
            m_attempts = 0;
            emit hostAppeared();
            return;
        }
        // A watcher may own its name a moment before it answers on it (seen with gtk-sni-tray).
        if (++m_attempts < kAttempts) {
            QTimer::singleShot(kRetryMs, this, &StatusNotifierItem::registerWithWatcher);
            return;
        }
        qCWarning(lcPlatform).noquote() << "the status-bar host did not take the item:" << pending->error().message();
        m_attempts = 0;
    });
}

void StatusNotifierItem::setIcon(const QImage &icon)
{
    m_pixmaps = pixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString &toolTip)
{
    if (toolTip == m_toolTip)
        return;
    m_toolTip = toolTip;
    emit NewToolTip();
}

void StatusNotifierItem::setMenu(QMenu *menu)
{
    m_menu.setMenu(menu);
}

QDBusObjectPath StatusNotifierItem::menu() const
{
    return DBusMenuExporter::path();
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    emit hostEvent(QStringLiteral("right-click"), logicalPointOfHost(QPoint(x, y)));
}

void StatusNotifierItem::Activate(int x, int y)
{
    emit hostEvent(QStringLiteral("click"), logicalPointOfHost(QPoint(x, y)));
}

void StatusNotifierItem::SecondaryActivate(int x, int y)
{
    emit hostEvent(QStringLiteral("middle-click"), logicalPointOfHost(QPoint(x, y)));
}

void StatusNotifierItem::ProvideXdgActivationToken(const QString &token)
{
    emit activationTokenProvided(token);
}

void StatusNotifierItem::Scroll(int, const QString &)
{
    // Part of the interface every host may call; scrolling over the icon means nothing here.
}

} // namespace fennory
