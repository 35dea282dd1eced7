#pragma once

#include "Platform/Core/MainThread.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Detail {

// The end of one worker job, written once by the thread that runs it and read by the main thread.
template <typename T>
struct WorkerJobState {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::atomic<bool> Completed { false };
    std::exception_ptr Failure;
    std::optional<Stored> Value;

    std::mutex Mutex;
    // Posted to the main thread when the job ends (set by a task that awaits the job).
    std::function<void()> OnCompleted;

    template <typename... V>
    void Succeed(V&&... value)
    {
        if constexpr (std::is_void_v<T>) {
            Value.emplace(true);
        } else {
            Value.emplace(std::forward<V>(value)...);
        }
        End();
    }
    void Fail(std::exception_ptr failure)
    {
        Failure = std::move(failure);
        End();
    }
    // False when the job has already ended: the caller then goes on at once.
    bool SetOnCompleted(std::function<void()> action)
    {
        std::lock_guard lock(Mutex);
        if (Completed.load(std::memory_order_acquire)) {
            return false;
        }
        OnCompleted = std::move(action);
        return true;
    }

private:
    void End();
};

} // namespace Platform::Detail

template <typename T>
void Platform::Detail::WorkerJobState<T>::End()
{
    std::function<void()> action;
    {
        std::lock_guard lock(Mutex);
        Completed.store(true, std::memory_order_release);
        action = std::move(OnCompleted);
    }
    if (action) {
        MainThread::Post(std::move(action));
    }
}
