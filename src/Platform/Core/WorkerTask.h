#pragma once

#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/TaskPromise.h"
#include "Platform/Core/WorkerJobState.h"

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

class WorkerPool;

// The handle of a job on the worker pool, polled from the main thread (or awaited by an
// AsyncTask, which then goes on on the main thread in the frame after the job ended).
template <typename T>
class WorkerTask {
public:
    WorkerTask() = default;

    // False for a default-made handle, which names no job.
    bool IsValid() const { return static_cast<bool>(_state); }
    // The job has ended, with a result or a failure.
    bool IsCompleted() const { return _state && _state->Completed.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && _state->Failure; }
    // The exception that ended the job; none while it runs or when it succeeded.
    std::exception_ptr Failure() const { return IsCompleted() ? _state->Failure : nullptr; }
    // The innermost message of that exception.
    std::string FailureMessage() const { return ExceptionMessage(Failure()); }

    // The job's result; rethrows its failure. Asking before the job ended is a fault.
    decltype(auto) Result() const
    {
        if (!IsCompleted()) {
            throw std::logic_error("The worker task has not completed.");
        }
        if (_state->Failure) {
            std::rethrow_exception(_state->Failure);
        }
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*_state->Value);
        }
    }

    struct Awaiter {
        std::shared_ptr<Detail::WorkerJobState<T>> State;

        bool await_ready() const noexcept { return State->Completed.load(std::memory_order_acquire); }
        template <Detail::TaskPromiseType Promise>
        bool await_suspend(std::coroutine_handle<Promise> waiting) const
        {
            return State->SetOnCompleted([waiting] { Detail::TaskPromiseBase::ResumeOrAbandon(waiting); });
        }
        decltype(auto) await_resume() const
        {
            if (State->Failure) {
                std::rethrow_exception(State->Failure);
            }
            if constexpr (!std::is_void_v<T>) {
                return static_cast<const T&>(*State->Value);
            }
        }
    };
    Awaiter operator co_await() const
    {
        if (!_state) {
            throw std::logic_error("Awaiting a worker task that names no job.");
        }
        return { _state };
    }

private:
    friend class WorkerPool;
    explicit WorkerTask(std::shared_ptr<Detail::WorkerJobState<T>> state) : _state(std::move(state)) { }

    std::shared_ptr<Detail::WorkerJobState<T>> _state;
};

} // namespace Platform
