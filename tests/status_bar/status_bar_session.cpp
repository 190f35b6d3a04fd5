// SPDX-License-Identifier: MIT
#include "status_bar_session.h"

#include "support/process_group.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QCoro/QCoroDBus>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QtEndian>

HelperProcess::~HelperProcess()
{
    stop();
}

bool HelperProcess::start(const QString &program, const QStringList &arguments, const QByteArray &readyLine)
{
    if (!startInOwnGroup(m_process, program, arguments))
        return false;
    if (readyLine.isEmpty())
        return true;
    const QDeadlineTimer deadline(kHelperWaitMs);
    while (!lines().contains(QString::fromUtf8(readyLine))) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

void HelperProcess::stop()
{
    stopProcessGroup(m_process);
}

QStringList HelperProcess::lines()
{
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
    return m_lines;
}

bool FakeStatusNotifierWatcher::start()
{
    return m_process.start(QStringLiteral(FAKE_STATUS_NOTIFIER_WATCHER), {}, "ready");
}

QStringList FakeStatusNotifierWatcher::items()
{
    QStringList items;
    for (const QString &line : m_process.lines()) {
        const QString item = line.section(QLatin1Char(' '), 1);
        if (line.startsWith(QLatin1String("registered ")))
            items.append(item);
        else if (line.startsWith(QLatin1String("unregistered ")))
            items.removeAll(item);
    }
    return items;
}

static QCoro::Task<QDBusMessage> send(QDBusMessage message)
{
    co_return co_await QDBusConnection::sessionBus().asyncCall(message, kHelperWaitMs);
}

static QDBusMessage call(const QString &item, const QString &interface, const QString &method, const QVariantList &arguments)
{
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    QDBusMessage message = QDBusMessage::createMethodCall(item.left(slash), item.mid(slash), interface, method);
    message.setArguments(arguments);
    return runTask(send(message), kHelperWaitMs + 5000);
}

QDBusMessage callItem(const QString &item, const QString &method, const QVariantList &arguments)
{
    return call(item, QStringLiteral("org.kde.StatusNotifierItem"), method, arguments);
}

QVariant itemProperty(const QString &item, const QString &name)
{
    const QDBusMessage answer = call(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {QStringLiteral("org.kde.StatusNotifierItem"), name});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().first().value<QDBusVariant>().variant();
}

QList<QImage> iconPixmaps(const QVariant &property)
{
    QList<QImage> images;
    const QDBusArgument argument = property.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        qint32 width = 0;
        qint32 height = 0;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> data;
        argument.endStructure();
        if (width <= 0 || height <= 0 || data.size() != qsizetype(width) * height * 4)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        qFromBigEndian<quint32>(data.constData(), qsizetype(width) * height, image.bits());
        images.append(image);
    }
    argument.endArray();
    return images;
}

static QCoro::Task<QDBusMessage> sendOn(QDBusConnection connection, QDBusMessage message)
{
    co_return co_await connection.asyncCall(message, kHelperWaitMs);
}

// One entry of a layout, "(ia{sv}av)", read field by field.
static MenuHost::Entry readEntry(const QDBusArgument &argument)
{
    MenuHost::Entry entry;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        entry.children.append(readEntry(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return entry;
}

MenuHost::MenuHost(const QString &item)
    : m_connectionName(QStringLiteral("menu-host-%1").arg(quintptr(this)))
    , m_service(item.section(QLatin1Char('/'), 0, 0))
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, item.mid(item.indexOf(QLatin1Char('/'))),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage answer = send(get);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
        m_menuPath = answer.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    if (!m_menuPath.isEmpty())
        bus.connect(m_service, m_menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("LayoutUpdated"),
                    this, SLOT(onLayoutUpdated(uint, int)));
}

MenuHost::~MenuHost()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QDBusMessage MenuHost::send(QDBusMessage message)
{
    return runTask(sendOn(QDBusConnection(m_connectionName), message), kHelperWaitMs + 5000);
}

QDBusMessage MenuHost::call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_service, m_menuPath, QStringLiteral("com.canonical.dbusmenu"), method);
    message.setArguments(arguments);
    return send(message);
}

QVariant MenuHost::property(const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, m_menuPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("com.canonical.dbusmenu") << name;
    const QDBusMessage answer = send(get);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().first().value<QDBusVariant>().variant();
}

std::optional<MenuHost::Entry> MenuHost::layout(uint *revision, QString *signature)
{
    const QDBusMessage answer = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 2)
        return std::nullopt;
    if (revision)
        *revision = answer.arguments().at(0).toUInt();
    if (signature)
        *signature = answer.signature();
    return readEntry(answer.arguments().at(1).value<QDBusArgument>());
}

QStringList MenuHost::labels()
{
    QStringList labels;
    const std::optional<Entry> root = layout();
    if (!root)
        return {QStringLiteral("(no layout)")};
    for (const Entry &entry : root->children) {
        const bool separator = entry.properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
        labels.append(separator ? QStringLiteral("--") : entry.properties.value(QStringLiteral("label")).toString());
    }
    return labels;
}

int MenuHost::idOf(const QString &label)
{
    const std::optional<Entry> root = layout();
    if (!root)
        return -1;
    for (const Entry &entry : root->children) {
        if (entry.properties.value(QStringLiteral("label")).toString() == label)
            return entry.id;
    }
    return -1;
}

QDBusMessage MenuHost::click(int id)
{
    return call(QStringLiteral("Event"), {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())),
                                          uint(0)});
}

void MenuHost::onLayoutUpdated(uint revision, int)
{
    layoutUpdates.append(revision);
}

ShownMenus::ShownMenus()
{
    QCoreApplication::instance()->installEventFilter(this);
}

ShownMenus::~ShownMenus()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ShownMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *menu = qobject_cast<QMenu *>(watched))
            menus.append(menu);
    }
    return false;
}

std::optional<QString> xdotool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kHelperWaitMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool clickAt(const QPoint &globalPosition, int button)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(globalPosition.x()),
                    QString::number(globalPosition.y()), QStringLiteral("click"), QString::number(button)})
        .has_value();
}
