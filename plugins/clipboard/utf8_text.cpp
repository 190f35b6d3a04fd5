// SPDX-License-Identifier: MIT
#include "utf8_text.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace fennory {

// The longest UTF-8 sequence.
static constexpr qsizetype kLongest = 4;
// The first part grows as usual up to this many UTF-16 units (2 MiB), as a copy that small is
// quick; then it takes room for kFirstPartRoom units (64 MiB) at once, and further parts room
// for kPartRoom (32 MiB and a little). glibc maps blocks that large on their own, so that freeing
// a part gives its memory back at once. Room not yet written to costs address space only.
static constexpr qsizetype kGrownAsUsual = qsizetype(1) << 20;
static constexpr qsizetype kFirstPartRoom = qsizetype(32) << 20;
static constexpr qsizetype kPartRoom = qsizetype(16) << 20;

void Utf8Text::add(QByteArrayView piece)
{
    const qsizetype most = m_decoder.requiredSpace(piece.size());
    if (m_parts.isEmpty())
        m_parts.append(QString());
    if (const qsizetype needed = m_parts.constLast().size() + most;
        needed > m_parts.constLast().capacity() && needed > kGrownAsUsual) {
        if (m_parts.size() == 1 && needed <= kFirstPartRoom) {
            m_parts.last().reserve(kFirstPartRoom);
        } else {
            QString part;
            part.reserve(std::max(most, kPartRoom));
            m_parts.append(std::move(part));
        }
    }
    // Decoded straight into the part: no piece of its own to allocate, fill and copy over. The
    // decoder keeps a sequence split between two pieces until the rest arrives.
    QString &part = m_parts.last();
    const qsizetype at = part.size();
    part.resize(at + most);
    const QChar *end = m_decoder.appendToBuffer(part.data() + at, piece);
    part.truncate(end - part.constData());
    if (piece.size() >= kLongest)
        m_end = piece.last(kLongest).toByteArray();
    else
        m_end = (m_end + piece.toByteArray()).right(kLongest);
}

bool Utf8Text::endsInsideASequence() const
{
    for (qsizetype at = m_end.size() - 1; at >= 0; --at) {
        const auto byte = uchar(m_end.at(at));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the sequence began earlier
        const qsizetype length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        return m_end.size() - at < length;
    }
    return false; // only continuation bytes, which the decoder finds wrong by itself
}

// Joins `parts` into `joined` on a worker thread: the first part grows to hold them all (its pages
// are remapped, not copied), and each further part is freed once it is copied, so that the text
// is held at most once and a part over.
static QFuture<void> joinParts(QList<QString> parts, std::shared_ptr<QString> joined)
{
    return QtConcurrent::run([parts = std::move(parts), joined = std::move(joined)]() mutable {
        qsizetype size = 0;
        for (const QString &part : std::as_const(parts))
            size += part.size();
        *joined = std::exchange(parts.first(), QString());
        joined->reserve(size);
        for (QString &part : parts) {
            joined->append(part);
            part = QString();
        }
    });
}

QCoro::Task<std::optional<QString>> Utf8Text::take()
{
    QList<QString> parts = std::exchange(m_parts, {});
    if (m_decoder.hasError() || endsInsideASequence())
        co_return std::nullopt;
    if (parts.size() <= 1)
        co_return parts.isEmpty() ? QString() : std::move(parts.first());
    // Held apart from the job: the text changes hands only once the job is done, so it is never
    // shared with what the job leaves behind (which would copy it at its first change).
    const auto joined = std::make_shared<QString>();
    // Started outside the co_await: GCC 12 destroys what a lambda inside an awaited expression
    // takes by move twice.
    const QFuture<void> joining = joinParts(std::move(parts), joined);
    co_await joining;
    co_return std::move(*joined);
}

} // namespace fennory
