// SPDX-License-Identifier: MIT
// data_control_latency: Fennory's Wayland clipboard backend against an owner of our own, in one
// process. The owner runs on a thread with a Wayland connection of its own and stamps the moment
// it hands each new selection to the compositor; the backend runs on the Qt loop as in Fennory.
// Prints, for `changes` new selections: report and first read after the owner's set; for
// `rounds` double copies: the completing copy until our plain text owns the clipboard; one copy
// of 16 MiB text + 16 MiB HTML: read time, CPU and peak memory; then, for large texts, one copy
// and a double copy 300 ms apart (the second from another owner, as the first still serves):
// read times, whether both were read whole, and the longest the Qt loop went without a turn.
// Figures only.
//
//   data_control_latency [changes] [rounds]      (WAYLAND_DISPLAY: a compositor with data-control)
#include "core/spawn.h"
#include "data_control_clipboard.h"
#include "monotonic_clock.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QTimer>

#include <wayland-client.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace fennory;

// The owner: sets selections on request from its own thread and serves them blocking.
class Owner
{
public:
    bool connect()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return false;
        wl_registry *registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener{&Owner::onGlobal, [](void *, wl_registry *, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (!m_manager || !m_seat)
            return false;
        m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
        ::pipe(m_wake);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    // Offers `text` (and `html` when not empty) on the owner's thread; the stamp is taken just
    // before the request leaves for the compositor.
    void copy(QByteArray text, QByteArray html)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending = Content{std::move(text), std::move(html)};
        }
        const char byte = 1;
        ::write(m_wake[1], &byte, 1);
    }

    long long lastSetAt() const { return m_setAt.load(); }

private:
    struct Content
    {
        QByteArray text;
        QByteArray html;
    };

    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
    {
        auto *self = static_cast<Owner *>(data);
        if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
            self->m_manager = static_cast<zwlr_data_control_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 2));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
            self->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }

    static void onSend(void *data, zwlr_data_control_source_v1 *, const char *mimeType, int32_t fd)
    {
        auto *content = static_cast<Content *>(data);
        const QByteArray &bytes = std::strcmp(mimeType, "text/html") == 0 ? content->html : content->text;
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t wrote = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (wrote <= 0)
                break;
            written += wrote;
        }
        ::close(fd);
    }

    static void onCancelled(void *data, zwlr_data_control_source_v1 *source)
    {
        delete static_cast<Content *>(data);
        zwlr_data_control_source_v1_destroy(source);
    }

    void setSelection()
    {
        std::unique_lock lock(m_mutex);
        auto *content = new Content(std::move(m_pending));
        lock.unlock();
        static const zwlr_data_control_source_v1_listener listener{&Owner::onSend, &Owner::onCancelled};
        zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(m_manager);
        zwlr_data_control_source_v1_add_listener(source, &listener, content);
        for (const char *type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"})
            zwlr_data_control_source_v1_offer(source, type);
        if (!content->html.isEmpty())
            zwlr_data_control_source_v1_offer(source, "text/html");
        zwlr_data_control_device_v1_set_selection(m_device, source);
        m_setAt = monotonicNs();
        wl_display_flush(m_display);
    }

    void run()
    {
        pollfd fds[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (;;) {
            while (wl_display_prepare_read(m_display) != 0)
                wl_display_dispatch_pending(m_display);
            wl_display_flush(m_display);
            ::poll(fds, 2, -1);
            if (fds[0].revents & POLLIN)
                wl_display_read_events(m_display);
            else
                wl_display_cancel_read(m_display);
            wl_display_dispatch_pending(m_display);
            if (fds[1].revents & POLLIN) {
                char byte;
                ::read(m_wake[0], &byte, 1);
                setSelection();
            }
        }
    }

    wl_display *m_display = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_data_control_manager_v1 *m_manager = nullptr;
    zwlr_data_control_device_v1 *m_device = nullptr;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    Content m_pending;
    std::atomic<long long> m_setAt{0};
    std::thread m_thread;
};

// Hands each report over as a signal the measuring coroutine awaits.
class Reports : public QObject, public ClipboardListener
{
    Q_OBJECT
public:
    QCoro::Task<> onClipboardChanged(ClipboardChange change) override
    {
        latest = change;
        reportedAt = monotonicNs();
        emit reported();
        co_return;
    }
    ClipboardChange latest;
    long long reportedAt = 0;

signals:
    void reported();
};

static void printFigures(const char *what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) { return values[std::min(values.size() - 1, size_t(share * double(values.size())))]; };
    std::printf("%-48s median %8.3f ms   p90 %8.3f ms   max %8.3f ms   (n=%zu)\n", what, at(0.5), at(0.9),
                values.back(), values.size());
}

static double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A new selection with its report; false when none came within two seconds. The report of our
// own last write may still be on its way: only a foreign one counts.
static QCoro::Task<bool> copyAndAwaitReport(Owner &owner, Reports &reports, QByteArray text, QByteArray html)
{
    const quint64 before = reports.latest.id;
    owner.copy(std::move(text), std::move(html));
    // Awaited into variables: GCC 12 miscompiles a co_await that suspends inside a condition.
    while (reports.latest.id == before || reports.latest.origin != ClipboardOrigin::Foreign) {
        const auto reported = co_await qCoro(&reports, &Reports::reported, std::chrono::seconds(2));
        if (!reported)
            co_return false;
    }
    co_return true;
}

// One copy by the owner, reported and read: when the owner set it and what was read, or nothing
// when that failed.
struct Copy
{
    long long setAt = 0;
    long long readAt = 0;
    QString text;
};

static QCoro::Task<std::optional<Copy>> copyAndRead(Owner &owner, Reports &reports, DataControlClipboard &clipboard,
                                                    QByteArray text, QByteArray html)
{
    const bool copied = co_await copyAndAwaitReport(owner, reports, text, std::move(html));
    if (!copied)
        co_return std::nullopt;
    const long long setAt = owner.lastSetAt();
    std::optional<ClipboardSnapshot> snapshot = co_await clipboard.read(reports.latest);
    const long long readAt = monotonicNs();
    if (!snapshot || !snapshot->plainText || snapshot->plainText->size() != text.size()) {
        std::fprintf(stderr, "data_control_latency: read %s, %lld characters of %lld\n", snapshot ? "done" : "superseded",
                     snapshot && snapshot->plainText ? (long long)snapshot->plainText->size() : -1LL, (long long)text.size());
        co_return std::nullopt;
    }
    co_return Copy{setAt, readAt, std::move(*snapshot->plainText)};
}

// The longest stretch the Qt loop worked without a turn: a 1 ms timer notes the loop thread's
// CPU time between its firings. CPU time rather than the clock, so that time the machine gave to
// other processes (these machines are shared) does not count as ours.
static long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

class LoopStalls : public QObject
{
public:
    LoopStalls()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const long long now = threadCpuNs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_last = threadCpuNs();
        m_timer.start(1);
    }
    double longestMs() const { return std::max(m_longest, threadCpuNs() - m_last) / 1e6; }

private:
    QTimer m_timer;
    long long m_last = 0;
    long long m_longest = 0;
};

// Resumes after `ms` on the Qt loop.
static QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await qCoro(&timer, &QTimer::timeout);
}

// One read left running while the measuring goes on.
static QCoro::Task<> readInto(DataControlClipboard &clipboard, ClipboardChange change, qsizetype expected,
                              long long &doneAt, bool &whole)
{
    const std::optional<ClipboardSnapshot> snapshot = co_await clipboard.read(change);
    whole = snapshot && snapshot->plainText && snapshot->plainText->size() == expected;
    doneAt = monotonicNs();
}

// A large text copied once, then twice 300 ms apart by two owners; prints one line for each.
static QCoro::Task<bool> measureLarge(Owner &first, Owner &second, Reports &reports, DataControlClipboard &clipboard,
                                      qsizetype mebibytes)
{
    const qsizetype size = mebibytes << 20;
    {
        QByteArray text(size, 'a'); // made before the meter starts: it is not the read's work
        LoopStalls stalls;
        const std::optional<Copy> copy = co_await copyAndRead(first, reports, clipboard, std::move(text), {});
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%4lld MiB copy: read %s in %7.1f ms, longest loop stall %6.1f ms, peak RSS %.0f MiB\n",
                    (long long)mebibytes, copy ? "whole" : "NOT whole", copy ? (copy->readAt - copy->setAt) / 1e6 : 0.0,
                    stalls.longestMs(), usage.ru_maxrss / 1024.0);
    }
    // The copies go as a program's would: the first is read as soon as it is reported, the
    // second comes 300 ms after the first.
    QByteArray texts[2] = {QByteArray(size, 'b'), QByteArray(size, 'b')};
    LoopStalls stalls;
    long long doneAt[2] = {0, 0};
    bool whole[2] = {false, false};
    const bool firstReported = co_await copyAndAwaitReport(first, reports, std::move(texts[0]), {});
    if (!firstReported)
        co_return false;
    const long long firstAt = first.lastSetAt();
    spawn(readInto(clipboard, reports.latest, size, doneAt[0], whole[0]), "first read");
    co_await pause(300);
    const bool secondReported = co_await copyAndAwaitReport(second, reports, std::move(texts[1]), {});
    if (!secondReported)
        co_return false;
    const long long secondAt = second.lastSetAt();
    spawn(readInto(clipboard, reports.latest, size, doneAt[1], whole[1]), "second read");
    while (!doneAt[0] || !doneAt[1])
        co_await pause(20);
    std::printf("%4lld MiB double copy, %3.0f ms apart: first %s (%7.1f ms), second %s (%7.1f ms), longest loop stall "
                "%6.1f ms\n",
                (long long)mebibytes, (secondAt - firstAt) / 1e6, whole[0] ? "whole" : "NOT whole",
                (doneAt[0] - firstAt) / 1e6, whole[1] ? "whole" : "NOT whole", (doneAt[1] - secondAt) / 1e6,
                stalls.longestMs());
    std::fflush(stdout);
    co_return true;
}

static int failed(const char *what)
{
    std::fprintf(stderr, "data_control_latency: %s\n", what);
    return 1;
}

static QCoro::Task<int> measure(int changes, int rounds)
{
    // Its thread sits in poll for good: the owner lives until the process ends.
    Owner &owner = *new Owner;
    DataControlClipboard::Limits limits;
    limits.readDeadline = std::chrono::seconds(30);
    const std::shared_ptr<DataControlClipboard> clipboard = DataControlClipboard::connect(limits);
    if (!clipboard || !owner.connect())
        co_return failed("no compositor with data-control");
    Reports reports;
    clipboard->addListener(&reports);
    co_await clipboard->start();

    std::vector<double> toReport, toRead;
    for (int i = 0; i < changes; ++i) {
        const QByteArray text = " change " + QByteArray::number(i) + ' ';
        const std::optional<Copy> copy = co_await copyAndRead(owner, reports, *clipboard, text, "<b>" + text + "</b>");
        if (!copy)
            co_return failed("a new selection was not reported or read");
        toReport.push_back((reports.reportedAt - copy->setAt) / 1e6);
        toRead.push_back((copy->readAt - copy->setAt) / 1e6);
    }
    printFigures("new selection -> report", toReport);
    printFigures("new selection -> first read done", toRead);

    // The completing copy of a double copy: report, read, plain text written, echo back.
    std::vector<double> toOwned;
    for (int i = 0; i < rounds; ++i) {
        const QByteArray text = " twice " + QByteArray::number(i) + ' ';
        const std::optional<Copy> copy = co_await copyAndRead(owner, reports, *clipboard, text, "<b>" + text + "</b>");
        if (!copy)
            co_return failed("a completing copy was not reported or read");
        const bool written = co_await clipboard->writePlainText(copy->text.trimmed(), reports.latest.id);
        if (!written)
            co_return failed("our write did not take the clipboard");
        toOwned.push_back((monotonicNs() - copy->setAt) / 1e6);
    }
    printFigures("completing copy -> our plain text owns it", toOwned);

    // 16 MiB of text and 16 MiB of HTML, read and cleaned.
    const QByteArray big(16 << 20, 'a');
    const double cpuBefore = cpuMs();
    std::optional<Copy> copy = co_await copyAndRead(owner, reports, *clipboard, big, big);
    if (!copy)
        co_return failed("the 16 MiB copy was not reported or read");
    const bool written = co_await clipboard->writePlainText(std::move(copy->text), reports.latest.id);
    if (!written)
        co_return failed("our 16 MiB write did not take the clipboard");
    const long long ownedAt = monotonicNs();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("16 + 16 MiB copy: read %.1f ms, read + written back %.1f ms, CPU %.1f ms, peak RSS %.1f MiB\n",
                (copy->readAt - copy->setAt) / 1e6, (ownedAt - copy->setAt) / 1e6, cpuMs() - cpuBefore,
                usage.ru_maxrss / 1024.0);
    std::fflush(stdout);
    copy.reset();

    Owner &second = *new Owner;
    if (!second.connect())
        co_return failed("the second owner found no compositor");
    for (const qsizetype mebibytes : {16, 64, 128, 200, 256}) {
        const bool measured = co_await measureLarge(owner, second, reports, *clipboard, mebibytes);
        if (!measured)
            co_return failed("a large copy was not reported");
    }
    co_return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 120;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
    int status = 1;
    QTimer::singleShot(0, [&] {
        [](int changes, int rounds, int &status) -> QCoro::Task<> {
            status = co_await measure(changes, rounds);
            QCoreApplication::quit();
        }(changes, rounds, status);
    });
    application.exec();
    // The owner's thread sits in poll for good: leave without joining it.
    std::fflush(stdout);
    _exit(status);
}

#include "data_control_latency.moc"
