// SPDX-License-Identifier: MIT
#include "support/fakes.h"

#include "core/next_turn.h"
#include "core/platform_error.h"
#include "core/spawn.h"

#include <QCoro/QCoroSignal>
#include <QTest>

using fennory::PlatformError;

QCoro::Task<> Gate::pass()
{
    if (!closed)
        co_return;
    ++m_waiting;
    ++s_parked;
    co_await qCoro(this, &Gate::opened);
}

bool waitForBackgroundWork(int timeoutMs)
{
    return QTest::qWaitFor([] { return fennory::spawnedTasksRunning() <= Gate::parked(); }, timeoutMs);
}

std::unique_ptr<fennory::ClockAlarm> FakeClock::alarmAt(qint64 dueMicros) const
{
    auto alarm = std::make_unique<fennory::ClockAlarm>(dueMicros);
    m_alarms.append(alarm.get());
    return alarm;
}

void FakeClock::advanceMilliseconds(qint64 ms)
{
    now += ms * 1000;
    m_alarms.removeIf([](const QPointer<fennory::ClockAlarm> &alarm) { return alarm.isNull(); });
    for (qsizetype i = m_alarms.size() - 1; i >= 0; --i) {
        fennory::ClockAlarm *alarm = m_alarms[i];
        if (alarm->dueMicros() > now)
            continue;
        m_alarms.removeAt(i);
        // Queued on the alarm itself: an alarm destroyed before the turn comes never rings.
        QMetaObject::invokeMethod(alarm, &fennory::ClockAlarm::rang, Qt::QueuedConnection);
    }
}

std::optional<qint64> FakeClock::nextAlarm() const
{
    std::optional<qint64> earliest;
    for (const QPointer<fennory::ClockAlarm> &alarm : m_alarms) {
        if (alarm && (!earliest || alarm->dueMicros() < *earliest))
            earliest = alarm->dueMicros();
    }
    return earliest;
}

void Gate::open()
{
    s_parked -= m_waiting;
    m_waiting = 0;
    closed = false;
    Q_EMIT opened();
}

void FakeRichClipboard::copy(const QString &text, const std::optional<QString> &html)
{
    content = {text, html ? std::optional<qsizetype>(html->size()) : std::nullopt};
    if (html)
        content.formats = {{QByteArrayLiteral("text/html"), html->toUtf8(), {}}};
    ++changeId;
    ownedByUs = false;
}

void FakeRichClipboard::copyTextOnly(const QString &text)
{
    content = {text, std::nullopt, true};
    ++changeId;
    ownedByUs = false;
}

void FakeRichClipboard::copyImage()
{
    content = {};
    ++changeId;
    ownedByUs = false;
}

fennory::ClipboardChange FakeRichClipboard::latestChange(qint64 reportedAt, bool knownOrigin) const
{
    using fennory::ClipboardOrigin;
    const ClipboardOrigin origin = !knownOrigin ? ClipboardOrigin::Unknown : ownedByUs ? ClipboardOrigin::Ours : ClipboardOrigin::Foreign;
    return {changeId, reportedAt, origin, ownedByUs ? QString() : copier};
}

QCoro::Task<std::optional<fennory::ClipboardSnapshot>> FakeRichClipboard::read(fennory::ClipboardChange change)
{
    if (log)
        log->add(QStringLiteral("clipboard read"));
    const fennory::ClipboardSnapshot begunOn = content;
    co_await readGate.pass();
    if (failReads)
        throw PlatformError(QStringLiteral("clipboard read"), QStringLiteral("refused by the test"));
    // As the X11 backend reads the second announcement of one copy.
    if (change.mayRepeat != 0)
        co_return std::nullopt;
    if (readsFinishOnTheirCopy)
        co_return fennory::ClipboardSnapshot(begunOn);
    if (change.id != changeId)
        co_return std::nullopt;
    // A copy spelled out: QCoro 0.8 moves from a non-const lvalue handed to co_return.
    co_return fennory::ClipboardSnapshot(content);
}

QCoro::Task<bool> FakeRichClipboard::writePlainText(QString text, quint64 replacing)
{
    if (log)
        log->add(QStringLiteral("clipboard write"));
    // As a platform keeps a copy made after the decision to write: the claim is made at once,
    // and what waits at the gate is its confirmation.
    const bool overtaken = replacing != changeId;
    co_await writeGate.pass();
    if (failWrites)
        throw PlatformError(QStringLiteral("clipboard write"), QStringLiteral("refused by the test"));
    if (refuseWrites || overtaken)
        co_return false;
    writes.append(text);
    content = {text, std::nullopt, true};
    ++changeId;
    ownedByUs = true;
    if (onWrite)
        onWrite();
    co_return true;
}

QCoro::Task<bool> FakeRichClipboard::restore(QString text, QList<fennory::ClipboardFormat> formats, quint64 replacing)
{
    if (log)
        log->add(QStringLiteral("clipboard restore"));
    const bool overtaken = replacing != changeId;
    co_await writeGate.pass();
    if (refuseWrites || overtaken)
        co_return false;
    content = {text, std::nullopt, false, formats};
    if (const auto html = std::find_if(formats.cbegin(), formats.cend(), [](const auto &f) { return f.type == "text/html"; });
        html != formats.cend())
        content.htmlLength = QString::fromUtf8(html->data).size();
    restores.append(content);
    ++changeId;
    ownedByUs = true;
    if (onWrite)
        onWrite();
    co_return true;
}

QCoro::Task<> FakePreferencesStore::beforeCall(const QString &call, bool fail)
{
    if (log)
        log->add(call);
    if (yieldEachCall)
        co_await fennory::nextTurn();
    if (fail)
        throw PlatformError(call, QStringLiteral("refused by the test"));
}

QCoro::Task<> FakePreferencesStore::load()
{
    co_await beforeCall(QStringLiteral("preferences load"), false);
    ++loads;
}

QCoro::Task<std::optional<bool>> FakePreferencesStore::readBool(QString key)
{
    co_await beforeCall(QStringLiteral("read ") + key, failReads);
    if (boolReadGateKey.isEmpty() || boolReadGateKey == key)
        co_await boolReadGate.pass();
    if (!values.contains(key) || values[key].typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return values[key].toBool();
}

QCoro::Task<std::optional<qint64>> FakePreferencesStore::readInt(QString key)
{
    co_await beforeCall(QStringLiteral("read ") + key, failReads);
    if (!values.contains(key) || values[key].typeId() != QMetaType::LongLong)
        co_return std::nullopt;
    co_return values[key].toLongLong();
}

QCoro::Task<bool> FakePreferencesStore::writeBool(QString key, bool value)
{
    co_await beforeCall(QStringLiteral("write %1=%2").arg(key, value ? QStringLiteral("true") : QStringLiteral("false")),
                        failWrites);
    if (refuseWrites)
        co_return false;
    values[key] = value;
    co_return true;
}

QCoro::Task<bool> FakePreferencesStore::writeInt(QString key, qint64 value)
{
    co_await beforeCall(QStringLiteral("write %1=%2").arg(key).arg(value), failWrites);
    if (refuseWrites)
        co_return false;
    values[key] = QVariant::fromValue(value);
    co_return true;
}

QCoro::Task<std::optional<QStringList>> FakePreferencesStore::readStringList(QString key)
{
    co_await beforeCall(QStringLiteral("read ") + key, failReads);
    if (!values.contains(key) || values[key].typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    co_return values[key].toStringList();
}

QCoro::Task<bool> FakePreferencesStore::writeStringList(QString key, QStringList value)
{
    co_await beforeCall(QStringLiteral("write %1=%2").arg(key, value.join(QLatin1Char(','))), failWrites);
    if (refuseWrites)
        co_return false;
    values[key] = value;
    co_return true;
}

QCoro::Task<> RecordingNotifications::initialise(fennory::NotificationSettings)
{
    record(QStringLiteral("notifications initialise"));
    co_return;
}

QCoro::Task<std::optional<bool>> RecordingNotifications::requestPermission(fennory::NotificationPermissions)
{
    record(QStringLiteral("permission request"));
    co_await fennory::nextTurn();
    if (failPermission)
        throw PlatformError(QStringLiteral("permission request"), QStringLiteral("refused by the test"));
    co_return permissionAnswer;
}

QCoro::Task<> RecordingNotifications::post(int id, QString title, QString body)
{
    record(QStringLiteral("post ") + title + QStringLiteral(" | ") + body);
    posts.append({id, title, body});
    co_return;
}

QCoro::Task<> RecordingNotifications::postWithAction(int id, QString title, QString body, fennory::NotificationAction action)
{
    record(QStringLiteral("post ") + title + QStringLiteral(" | ") + body);
    posts.append({id, title, body, action.label});
    actions.append(std::move(action));
    co_return;
}

QCoro::Task<> RecordingNotifications::clearAll()
{
    record(QStringLiteral("clear all"));
    co_return;
}

QCoro::Task<> RecordingAnalytics::logEvent(QString name, QVariantMap eventParameters)
{
    if (log)
        log->add(QStringLiteral("analytics ") + name);
    names.append(name);
    parameters.append(eventParameters);
    co_return;
}

QCoro::Task<fennory::AppInformation> FakeAppInfo::information()
{
    co_return fennory::AppInformation(info);
}

QCoro::Task<bool> FakeLaunchAtLogin::isEnabled()
{
    co_return enabled;
}

QCoro::Task<> FakeLaunchAtLogin::enable()
{
    if (failEnable)
        throw PlatformError(QStringLiteral("launch at login"), QStringLiteral("refused by the test"));
    enabled = true;
    co_return;
}

QCoro::Task<> FakeLaunchAtLogin::disable()
{
    enabled = false;
    co_return;
}

QCoro::Task<> RecordingWindowService::initialise()
{
    record(QStringLiteral("window initialise"));
    if (failInitialise)
        throw PlatformError(QStringLiteral("window initialise"), QStringLiteral("refused by the test"));
    co_return;
}

QCoro::Task<> RecordingWindowService::hide()
{
    record(QStringLiteral("window hide"));
    co_return;
}

QCoro::Task<> RecordingWindowService::show()
{
    record(QStringLiteral("window show"));
    co_return;
}

QCoro::Task<> RecordingWindowService::focus()
{
    record(QStringLiteral("window focus"));
    co_return;
}

QCoro::Task<> RecordingWindowService::waitUntilReadyToShow(fennory::WindowOptions options,
                                                           std::function<QCoro::Task<>()> ready)
{
    record(QStringLiteral("window wait until ready"));
    readyOptions = options;
    onReady = std::move(ready);
    co_return;
}

void FakeClipboardWatcher::addListener(fennory::ClipboardListener *listener)
{
    if (log)
        log->add(QStringLiteral("watcher add listener"));
    listeners.append(listener);
}

void FakeClipboardWatcher::removeListener(fennory::ClipboardListener *listener)
{
    if (log)
        log->add(QStringLiteral("watcher remove listener"));
    listeners.removeAll(listener);
}

QCoro::Task<> FakeClipboardWatcher::start()
{
    if (log)
        log->add(QStringLiteral("watcher start"));
    started = true;
    co_return;
}

QCoro::Task<> FakeClipboardWatcher::stop()
{
    if (log)
        log->add(QStringLiteral("watcher stop"));
    started = false;
    co_return;
}
