#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Platform::Detail {

// One started routine: its outermost coroutine frame (owned), the innermost frame that waits
// (the leaf, which is a nested routine while one runs) and what it waits for. Main thread only.
struct RoutineState {
    enum class Wait { None, Frame, Seconds };

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    std::coroutine_handle<> Root;
    std::coroutine_handle<> Leaf;
    // The owner while it lives (held for the length of each step), none once it is gone.
    std::function<std::shared_ptr<const void>()> LockOwner;
    const void* OwnerKey { nullptr };

    Wait Waiting { Wait::None };
    int ResumeFrame { 0 };
    int SuspendFrame { 0 };
    double ResumeAt { 0.0 };

    bool Executing { false };
    bool StopRequested { false };
    bool Done { false };
    bool Finished { false };
    std::exception_ptr Error;

    void WaitFrame(std::coroutine_handle<> leaf);
    void WaitSeconds(std::coroutine_handle<> leaf, float seconds);
    bool IsDue(int frame, double frameStart) const;
    bool IsRunning() const { return !Finished && !StopRequested; }

    // Runs the leaf until the routine next waits or ends.
    void Resume();
    // From outside: ends it at once. From inside its own step: ends it when that step stops.
    void Stop();

private:
    void Finish();
};

} // namespace Platform::Detail
