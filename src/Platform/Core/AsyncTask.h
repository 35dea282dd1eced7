#pragma once

#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/TaskPromise.h"
#include "Platform/Core/TaskState.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

template <typename T>
class TaskCompletionSource;

// An asynchronous task of the main thread: a coroutine that starts at once (its first step runs
// inside the call) and goes on, always on the main thread, after each wait: a Delay, a WorkerTask,
// another AsyncTask or a TaskCompletionSource's task. Its starter may drop it (fire and forget) or
// keep it to look at its end, await it, or be called back when it ends.
//
// An exception that leaves the body ends the task: an OperationCanceled as canceled, any other
// as faulted. Nothing is logged: whoever cares looks at the task.
//
// Owner: when the coroutine is a member function of an object that gives weak_from_this() (a
// SceneObject, a shared component), the task does nothing more once that object is gone (or, for
// a scene object, destroyed): at its next resumption its frame is dropped instead, and the task
// ends as canceled.
template <typename T = void>
class AsyncTask {
public:
    using promise_type = Detail::TaskPromise<T>;

    bool IsCompleted() const { return _state->IsCompleted(); }
    bool IsSucceeded() const { return _state->CurrentStatus() == Status::Succeeded; }
    bool IsFaulted() const { return _state->CurrentStatus() == Status::Faulted; }
    bool IsCanceled() const { return _state->CurrentStatus() == Status::Canceled; }
    // The exception that ended a faulted or canceled task.
    const std::exception_ptr& Failure() const { return _state->Failure(); }
    std::string FailureMessage() const { return ExceptionMessage(_state->Failure()); }

    // The value of a succeeded task; rethrows the failure of a faulted or canceled one.
    decltype(auto) Result() const
    {
        if (!IsCompleted()) {
            throw std::logic_error("The task has not completed.");
        }
        if (Failure()) {
            std::rethrow_exception(Failure());
        }
        if constexpr (!std::is_void_v<T>) {
            return _state->Value();
        }
    }

    // Called on the main thread when the task ends, or at once when it already has.
    void ContinueWith(std::function<void(const AsyncTask&)> continuation) const
    {
        _state->Then([task = *this, continuation = std::move(continuation)] { continuation(task); });
    }

    struct Awaiter {
        std::shared_ptr<Detail::TaskState<T>> State;

        bool await_ready() const noexcept { return State->IsCompleted(); }
        template <Detail::TaskPromiseType Promise>
        void await_suspend(std::coroutine_handle<Promise> waiting) const
        {
            State->Then([waiting] { Detail::TaskPromiseBase::ResumeOrAbandon(waiting); });
        }
        decltype(auto) await_resume() const
        {
            if (State->Failure()) {
                std::rethrow_exception(State->Failure());
            }
            if constexpr (!std::is_void_v<T>) {
                return State->Value();
            }
        }
    };
    // Only another task may await a task.
    Awaiter operator co_await() const noexcept { return { _state }; }

private:
    using Status = Detail::TaskStateBase::Status;
    friend struct Detail::TaskPromiseCommon<T>;
    friend class TaskCompletionSource<T>;

    explicit AsyncTask(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) { }

    std::shared_ptr<Detail::TaskState<T>> _state;
};

template <typename T>
AsyncTask<T> Detail::TaskPromiseCommon<T>::get_return_object()
{
    return AsyncTask<T>(State);
}

} // namespace Platform
