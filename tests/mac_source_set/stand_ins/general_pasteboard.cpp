// SPDX-License-Identifier: MIT
// Stands in for plugins/clipboard/mac/general_pasteboard.mm in the Mac source set: a pasteboard
// of this process alone, and a Qt timer for the run loop's.
#include "pasteboard.h"

#include <QTimer>

namespace fennory {

namespace {

class ProcessPasteboard final : public Pasteboard
{
public:
    qint64 changeCount() const override { return m_count; }
    QStringList types() const override { return m_text ? QStringList{QStringLiteral("public.utf8-plain-text")} : QStringList{}; }
    std::optional<QByteArray> data(const QString &type) const override
    {
        if (!m_text || type != QLatin1String("public.utf8-plain-text"))
            return std::nullopt;
        return m_text->toUtf8();
    }
    // The formats have nowhere to go here: only the text is kept.
    std::optional<qint64> write(const QString &text, const QList<ClipboardFormat> &) override
    {
        m_text = text;
        return ++m_count;
    }
    PasteboardAccess access() const override { return PasteboardAccess::allowed; }

private:
    qint64 m_count = 0;
    std::optional<QString> m_text;
};

class QtPollTimer final : public PollTimer
{
public:
    // A tick may start the timer anew: the running connection is only disconnected, which Qt
    // allows from inside it.
    void start(std::chrono::milliseconds interval, std::chrono::milliseconds, std::function<void()> tick) override
    {
        stop();
        m_tick = QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
        m_timer.start(interval);
    }
    void stop() override
    {
        QObject::disconnect(m_tick);
        m_timer.stop();
    }

private:
    QTimer m_timer;
    QMetaObject::Connection m_tick;
};

} // namespace

std::unique_ptr<Pasteboard> generalPasteboard()
{
    return std::make_unique<ProcessPasteboard>();
}

std::unique_ptr<PollTimer> runLoopTimer()
{
    return std::make_unique<QtPollTimer>();
}

} // namespace fennory
