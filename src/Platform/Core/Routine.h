#pragma once

#include "Platform/Core/NextFrame.h"
#include "Platform/Core/RoutineState.h"
#include "Platform/Core/WaitForSeconds.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace Platform {

class FrameLoop;

// A frame-stepped routine: a coroutine run by the frame loop once it is started on an owner
// (SceneObject::StartRoutine, FrameLoop::StartRoutine). Its body may wait with
// `co_await NextFrame{}`, `co_await WaitForSeconds{s}` or `co_await OtherRoutine()`; the last runs
// the other routine nested, starting at once, and goes on in the same frame when it ends (an
// exception in it reaches the awaiting body). Nothing runs until it is started or awaited; a
// routine that is dropped unstarted never runs.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct NestedAwaiter {
        Handle Child;

        bool await_ready() const noexcept { return !Child || Child.done(); }
        Handle await_suspend(Handle parent) const noexcept
        {
            Child.promise().State = parent.promise().State;
            Child.promise().Continuation = parent;
            return Child;
        }
        void await_resume() const
        {
            if (Child && Child.promise().Error) {
                std::rethrow_exception(Child.promise().Error);
            }
        }
    };

    struct FrameAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle leaf) const noexcept { leaf.promise().State->WaitFrame(leaf); }
        void await_resume() const noexcept { }
    };

    struct SecondsAwaiter {
        float Seconds { 0.0f };

        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle leaf) const noexcept { leaf.promise().State->WaitSeconds(leaf, Seconds); }
        void await_resume() const noexcept { }
    };

    struct promise_type {
        // Outlives every frame of the routine: it owns the outermost one.
        Detail::RoutineState* State { nullptr };
        std::coroutine_handle<> Continuation;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) const noexcept
            {
                promise_type& promise = self.promise();
                if (promise.Continuation) {
                    return promise.Continuation;
                }
                promise.State->Done = true;
                promise.State->Error = promise.Error;
                return std::noop_coroutine();
            }
            void await_resume() const noexcept { }
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { Error = std::current_exception(); }

        // Only the routine waits are allowed in a routine; tasks have their own awaitables.
        FrameAwaiter await_transform(NextFrame) const noexcept { return {}; }
        SecondsAwaiter await_transform(WaitForSeconds wait) const noexcept { return { wait.Seconds }; }
        NestedAwaiter await_transform(Routine&& nested) const noexcept { return { nested._handle }; }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) { }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

private:
    friend class FrameLoop;
    explicit Routine(Handle handle) : _handle(handle) { }

    void Reset()
    {
        if (_handle) {
            std::exchange(_handle, {}).destroy();
        }
    }
    // Hands the outermost frame to its state, which owns it from then on.
    Handle Release(Detail::RoutineState& state)
    {
        _handle.promise().State = &state;
        return std::exchange(_handle, {});
    }

    Handle _handle;
};

} // namespace Platform
