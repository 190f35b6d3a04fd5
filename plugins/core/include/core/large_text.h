// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

namespace fennory {

// A text longer than this, in UTF-16 units, is hashed, trimmed and encoded on a worker thread:
// tens of MiB would hold the event loop for tens or hundreds of milliseconds, while the copy a
// person makes every day takes microseconds and gains nothing from a trip to another thread.
inline constexpr qsizetype kLargeTextUnits = qsizetype(1) << 20;

// `work`'s result, computed in place for a text of `units` UTF-16 units up to kLargeTextUnits,
// otherwise on a worker thread while the loop goes on. `work` owns what it works on (it runs
// after the caller has moved on); the caller resumes on the loop's thread either way. Callers
// name their work before awaiting it: GCC 12 destroys a lambda made inside a co_await
// expression twice.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work &>> workOnText(qsizetype units, Work work)
{
    if (units <= kLargeTextUnits)
        co_return work();
    QFuture<std::invoke_result_t<Work &>> result = QtConcurrent::run(std::move(work));
    co_return co_await result;
}

// `text` as UTF-8; only the encoded copy is kept.
QCoro::Task<QByteArray> encodeUtf8(QString text);

// Lets go of `text` (a QString or QByteArray) on a worker thread when it is large: giving tens of
// MiB back to the system unmaps them page by page, which would hold the loop for milliseconds
// per ten MiB. A text still shared elsewhere is let go of there as usual.
template<typename Text>
void releaseApart(Text &&text)
{
    if (text.size() <= kLargeTextUnits) {
        text = std::decay_t<Text>();
        return;
    }
    (void)QtConcurrent::run([released = std::move(text)]() mutable { released = std::decay_t<Text>(); });
}

} // namespace fennory
