#pragma once

#include "Platform/Core/OperationCanceled.h"
#include "Platform/Core/TaskState.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Platform {

template <typename T>
class AsyncTask;

namespace Detail {

// What every asynchronous task's promise has: its state and, when the coroutine is a member of
// an object reachable through weak_from_this(), a test that this owner still lives.
struct TaskPromiseBase {
    std::shared_ptr<TaskStateBase> BaseState;
    // The owner while it lives, none once it is gone; empty for a task without an owner.
    std::function<std::shared_ptr<const void>()> LockOwner;

    // Set while the frame loop is reset: every waiting task is dropped rather than resumed.
    static inline bool AbandonAll { false };

    template <typename Self>
    void BindOwner(Self& self)
    {
        if constexpr (requires { self.weak_from_this(); }) {
            auto weak = self.weak_from_this();
            if (weak.expired()) {
                return;
            }
            if constexpr (requires { weak.lock()->IsDestroyed(); }) {
                LockOwner = [weak]() -> std::shared_ptr<const void> {
                    auto owner = weak.lock();
                    return owner && !owner->IsDestroyed() ? owner : nullptr;
                };
            } else {
                LockOwner = [weak]() -> std::shared_ptr<const void> { return weak.lock(); };
            }
        }
    }

    // Drops the suspended frame without running any more of its body (its locals are destroyed)
    // and ends the task as canceled.
    template <typename Promise>
    static void Abandon(std::coroutine_handle<Promise> handle)
    {
        std::shared_ptr<TaskStateBase> state = handle.promise().BaseState;
        handle.destroy();
        state->Fail(std::make_exception_ptr(OperationCanceled("The task's owner is gone.")));
    }

    // Every later resumption of a task goes through here: a task whose owner is gone does nothing,
    // and the owner is held for the length of the step (the step may end the frame, promise too).
    template <typename Promise>
    static void ResumeOrAbandon(std::coroutine_handle<Promise> handle)
    {
        const TaskPromiseBase& promise = handle.promise();
        const bool hasOwner = static_cast<bool>(promise.LockOwner);
        const std::shared_ptr<const void> owner = hasOwner ? promise.LockOwner() : nullptr;
        if (AbandonAll || (hasOwner && !owner)) {
            Abandon(handle);
            return;
        }
        handle.resume();
    }
};

template <typename Promise>
concept TaskPromiseType = std::derived_from<Promise, TaskPromiseBase>;

template <typename T>
struct TaskPromiseCommon : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> State { std::make_shared<TaskState<T>>() };

    TaskPromiseCommon() { BaseState = State; }
    // A member coroutine receives its object first: that object becomes the task's owner.
    template <typename Self, typename... Args>
    explicit TaskPromiseCommon(Self& self, Args&...) : TaskPromiseCommon()
    {
        BindOwner(self);
    }

    AsyncTask<T> get_return_object();
    // Started at once: the first step runs inside the call, like any function.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> self) const noexcept
        {
            // The frame goes first, so that whatever the completion resumes never meets it.
            std::shared_ptr<TaskState<T>> state = self.promise().State;
            std::exception_ptr failure = self.promise().PendingFailure;
            self.destroy();
            if (failure) {
                state->Fail(std::move(failure));
            } else {
                state->SucceedWithPending();
            }
        }
        void await_resume() const noexcept { }
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { PendingFailure = std::current_exception(); }

    std::exception_ptr PendingFailure;
};

template <typename T>
struct TaskPromise : TaskPromiseCommon<T> {
    using TaskPromiseCommon<T>::TaskPromiseCommon;
    void return_value(T value) { this->State->SetPendingValue(std::move(value)); }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    using TaskPromiseCommon<void>::TaskPromiseCommon;
    void return_void() noexcept { }
};

} // namespace Detail
} // namespace Platform
