// SPDX-License-Identifier: MIT
// soak_driver: plays a user who copies 10,000 times while Fennory (PID given) runs, and reports
// what Fennory made of it.
//
//   soak_driver --pid PID [--seed N]
//
// The changes are a shuffled plan of singles (plain text, HTML + text, image only; every text
// distinct) and pairs (the same text twice: back to back, or 0.2-2 s apart). Each copy is held
// until Fennory has read it, which the driver sees from the formats it is asked for, so that
// every copy gets its chance; the second copy of a pair is held until someone else takes the
// clipboard, the cleaning, or 2 s have passed. A taking of the clipboard at any other moment is
// a cleaning nobody asked for. After each cleaning the clipboard is read back: it must be the
// pair's text, trimmed, with no HTML.
//
// Progress goes to stderr; the figures to stdout as "key: value" lines.
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

constexpr int kChanges = 10000;
constexpr int kSlowPairs = 100;
constexpr int kFastPairs = 2400;
constexpr int kImages = 1000;
// The rest are text singles, half plain, half with HTML.
constexpr int kTextSingles = kChanges - 2 * (kSlowPairs + kFastPairs) - kImages;
constexpr int kReadLimitMs = 2000;
constexpr int kCleanLimitMs = 2000;

enum class Content { Plain, Html, Image };

struct Step
{
    Content content = Content::Plain;
    bool pair = false;
    int gapMs = 0; // between the read of a pair's first copy and its second copy
    int id = 0;
};

// What the copy in place has been asked for, filled in as Fennory reads it.
struct Requests
{
    bool targets = false;
    bool text = false;
    bool html = false;
};

// Records which formats are asked for; Qt serves every request through these two.
class RecordingMimeData : public QMimeData
{
public:
    explicit RecordingMimeData(Requests *requests)
        : m_requests(requests)
    {
    }

    QStringList formats() const override
    {
        m_requests->targets = true;
        return QMimeData::formats();
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType.startsWith(QLatin1String("text/plain")))
            m_requests->text = true;
        else if (mimeType == QLatin1String("text/html"))
            m_requests->html = true;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    Requests *m_requests;
};

long long procField(pid_t pid, const char *key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// utime + stime in milliseconds.
long long cpuMs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

class Soak
{
public:
    explicit Soak(pid_t pid)
        : m_pid(pid)
        , m_clipboard(QGuiApplication::clipboard())
    {
        QObject::connect(m_clipboard, &QClipboard::changed, m_clipboard, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard && m_offered && !m_clipboard->ownsClipboard())
                taken();
        });
    }

    void run(std::vector<Step> plan)
    {
        m_rssStart = procField(m_pid, "VmRSS:");
        const long long cpuStart = cpuMs(m_pid);
        for (size_t i = 0; i < plan.size(); ++i) {
            runStep(plan[i]);
            if (i + 1 == plan.size() / 2)
                m_rssMiddle = procField(m_pid, "VmRSS:");
            if ((i + 1) % 1000 == 0)
                std::fprintf(stderr, "soak: %zu of %zu steps, %d changes, VmRSS %lld KiB\n", i + 1, plan.size(),
                             m_changes, procField(m_pid, "VmRSS:"));
        }
        // Late cleanings of the last steps still count.
        pause(1000);
        const long long cpuEnd = cpuMs(m_pid);

        std::printf("changes: %d\n", m_changes);
        std::printf("pairs: %d\n", m_pairs);
        std::printf("slow pairs: %d\n", m_slowPairs);
        std::printf("pairs cleaned: %d\n", m_pairsCleaned);
        std::printf("slow pairs cleaned: %d\n", m_slowPairsCleaned);
        std::printf("pairs lost: %d\n", m_pairs - m_pairsCleaned - m_pairsWrong);
        std::printf("wrong cleanings: %d\n", m_pairsWrong + m_unasked);
        std::printf("singles: %d\n", m_singles);
        std::printf("singles cleaned: %d\n", m_singlesCleaned);
        std::printf("copies never read: %d\n", m_unread);
        std::printf("VmRSS start KiB: %lld\n", m_rssStart);
        std::printf("VmRSS middle KiB: %lld\n", m_rssMiddle);
        std::printf("VmRSS end KiB: %lld\n", procField(m_pid, "VmRSS:"));
        std::printf("VmHWM end KiB: %lld\n", procField(m_pid, "VmHWM:"));
        std::printf("CPU ms: %lld\n", cpuEnd - cpuStart);
    }

private:
    void runStep(const Step &step)
    {
        if (!step.pair) {
            ++m_singles;
            m_expecting = Expecting::Nothing;
            offer(step, 0);
            return;
        }
        ++m_pairs;
        if (step.gapMs >= 200)
            ++m_slowPairs;
        m_expecting = Expecting::Nothing;
        offer(step, 0);
        pause(step.gapMs);
        m_expecting = Expecting::Cleaning;
        m_cleaned = false;
        offer(step, 1);
        waitUntil([this] { return m_cleaned; }, kCleanLimitMs);
        m_expecting = Expecting::Nothing;
    }

    static QString textOf(const Step &step)
    {
        const char *kind = step.pair ? "pair" : "single";
        return QStringLiteral("  %1 %2: words copied with blanks around them  \n").arg(QLatin1String(kind)).arg(step.id);
    }

    // Puts the `copy`th copy of `step` on the clipboard and holds it until Fennory has read it.
    void offer(const Step &step, int copy)
    {
        m_step = step;
        m_requests = {};
        auto *data = new RecordingMimeData(&m_requests);
        if (step.content == Content::Image) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(step.id % 256, copy * 100, 50));
            data->setImageData(image);
        } else {
            data->setText(textOf(step));
            if (step.content == Content::Html)
                data->setHtml(QStringLiteral("<p><b>%1 %2:</b> <i>words</i> copied</p>").arg(step.pair ? "pair" : "single").arg(step.id));
        }
        m_offered = true;
        m_clipboard->setMimeData(data);
        ++m_changes;
        const bool read = waitUntil(
            [this, &step] {
                switch (step.content) {
                case Content::Image:
                    return m_requests.targets;
                case Content::Plain:
                    return m_requests.text;
                case Content::Html:
                    return m_requests.text && m_requests.html;
                }
                return true;
            },
            kReadLimitMs);
        if (!read)
            ++m_unread;
    }

    void taken()
    {
        m_offered = false;
        const QMimeData *data = m_clipboard->mimeData();
        const bool plain = data && !data->hasHtml();
        const QString text = data ? data->text() : QString();
        if (m_expecting == Expecting::Cleaning) {
            m_cleaned = true;
            m_expecting = Expecting::Nothing;
            if (plain && text == textOf(m_step).trimmed()) {
                ++m_pairsCleaned;
                if (m_step.gapMs >= 200)
                    ++m_slowPairsCleaned;
            } else {
                ++m_pairsWrong;
                std::fprintf(stderr, "soak: pair %d cleaned as \"%s\"\n", m_step.id, qPrintable(text));
            }
            return;
        }
        ++m_unasked;
        if (!m_step.pair)
            ++m_singlesCleaned;
        std::fprintf(stderr, "soak: clipboard taken unasked during %s %d: \"%s\"\n", m_step.pair ? "pair" : "single",
                     m_step.id, qPrintable(text));
    }

    bool waitUntil(const std::function<bool()> &done, int limitMs)
    {
        QDeadlineTimer deadline(limitMs);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(std::max<qint64>(1, deadline.remainingTime())));
        }
        return true;
    }

    void pause(int ms)
    {
        waitUntil([] { return false; }, ms);
    }

    enum class Expecting { Nothing, Cleaning };

    pid_t m_pid;
    QClipboard *m_clipboard;
    Step m_step;
    Requests m_requests;
    Expecting m_expecting = Expecting::Nothing;
    bool m_offered = false;
    bool m_cleaned = false;
    int m_changes = 0, m_pairs = 0, m_slowPairs = 0, m_pairsCleaned = 0, m_slowPairsCleaned = 0, m_pairsWrong = 0;
    int m_singles = 0, m_singlesCleaned = 0, m_unasked = 0, m_unread = 0;
    long long m_rssStart = -1, m_rssMiddle = -1;
};

std::vector<Step> makePlan(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Step> plan;
    auto add = [&](int count, Content content, bool pair, int gapFrom, int gapTo) {
        std::uniform_int_distribution<int> gap(gapFrom, gapTo);
        for (int i = 0; i < count; ++i)
            plan.push_back(Step{content, pair, pair ? gap(random) : 0, 0});
    };
    add(kSlowPairs / 2, Content::Plain, true, 200, 2000);
    add(kSlowPairs - kSlowPairs / 2, Content::Html, true, 200, 2000);
    add(kFastPairs / 2, Content::Plain, true, 0, 20);
    add(kFastPairs - kFastPairs / 2, Content::Html, true, 0, 20);
    add(kTextSingles / 2, Content::Plain, false, 0, 0);
    add(kTextSingles - kTextSingles / 2, Content::Html, false, 0, 0);
    add(kImages, Content::Image, false, 0, 0);
    std::shuffle(plan.begin(), plan.end(), random);
    for (size_t i = 0; i < plan.size(); ++i)
        plan[i].id = int(i) + 1;
    return plan;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    pid_t pid = 0;
    unsigned seed = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (qstrcmp(argv[i], "--pid") == 0)
            pid = pid_t(atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--seed") == 0)
            seed = unsigned(strtoul(argv[i + 1], nullptr, 10));
    }
    if (pid <= 0) {
        std::fputs("usage: soak_driver --pid PID [--seed N]\n", stderr);
        return 2;
    }
    Soak soak(pid);
    soak.run(makePlan(seed));
    return 0;
}
