// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>

namespace fennory {

// `co_await nextTurn()` resumes the coroutine from the event loop on a later turn, never
// within the caller's call: a ready task would continue synchronously instead.
struct NextTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                                  Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

inline NextTurn nextTurn()
{
    return {};
}

} // namespace fennory
