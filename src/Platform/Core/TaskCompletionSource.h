#pragma once

#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/MainThread.h"

#include <exception>
#include <memory>
#include <utility>

namespace Platform {

// A task that is ended by hand: the bridge from a callback (a platform answer, a read-back) to a
// task that awaits it. It may be ended from any thread; the task always ends on the main thread
// (off it, the end is posted to the main-thread queue). The first end wins.
template <typename T = void>
class TaskCompletionSource {
public:
    AsyncTask<T> Task() const { return AsyncTask<T>(_state); }

    template <typename... V>
    void SetResult(V&&... value) const
    {
        if constexpr (std::is_void_v<T>) {
            static_assert(sizeof...(V) == 0);
            OnMainThread([state = _state] { state->SucceedWith(); });
        } else {
            OnMainThread([state = _state, result = T(std::forward<V>(value)...)]() mutable { state->SucceedWith(std::move(result)); });
        }
    }
    void SetFailure(std::exception_ptr failure) const
    {
        OnMainThread([state = _state, failure = std::move(failure)] { state->Fail(failure); });
    }
    void SetCanceled() const { SetFailure(std::make_exception_ptr(OperationCanceled())); }

private:
    template <typename F>
    static void OnMainThread(F&& action)
    {
        if (MainThread::IsCurrent()) {
            action();
        } else {
            MainThread::Post(std::forward<F>(action));
        }
    }

    std::shared_ptr<Detail::TaskState<T>> _state { std::make_shared<Detail::TaskState<T>>() };
};

} // namespace Platform
