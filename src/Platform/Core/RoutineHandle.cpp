#include "Platform/Core/RoutineHandle.h"

namespace Platform {

bool RoutineHandle::IsRunning() const
{
    const auto state = _state.lock();
    return state && state->IsRunning();
}

void RoutineHandle::Stop()
{
    if (const auto state = _state.lock()) {
        state->Stop();
    }
}

} // namespace Platform
