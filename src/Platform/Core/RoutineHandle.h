#pragma once

#include "Platform/Core/RoutineState.h"

#include <memory>

namespace Platform {

// Names a started routine without owning it. Empty handles and handles of ended routines are
// not running; stopping them does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    // Safe from anywhere on the main thread, also from inside the routine itself: there it ends
    // the routine when its current step next waits or returns.
    void Stop();

private:
    friend class FrameLoop;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineState> state) : _state(std::move(state)) { }

    std::weak_ptr<Detail::RoutineState> _state;
};

} // namespace Platform
