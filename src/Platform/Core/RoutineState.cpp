#include "Platform/Core/RoutineState.h"

#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

#include <utility>

#include <fmt/format.h>

namespace Platform::Detail {

RoutineState::~RoutineState()
{
    if (Root) {
        std::exchange(Root, {}).destroy();
    }
}

void RoutineState::WaitFrame(std::coroutine_handle<> leaf)
{
    Leaf = leaf;
    Waiting = Wait::Frame;
    ResumeFrame = Time::FrameCount() + 1;
}

void RoutineState::WaitSeconds(std::coroutine_handle<> leaf, float seconds)
{
    Leaf = leaf;
    Waiting = Wait::Seconds;
    SuspendFrame = Time::FrameCount();
    ResumeAt = Time::UnscaledTimeAsDouble() + static_cast<double>(seconds);
}

bool RoutineState::IsDue(int frame, double frameStart) const
{
    switch (Waiting) {
    case Wait::Frame:
        return frame >= ResumeFrame;
    case Wait::Seconds:
        return frame > SuspendFrame && frameStart >= ResumeAt;
    case Wait::None:
        break;
    }
    return false;
}

void RoutineState::Resume()
{
    if (Finished || Executing || !Leaf) {
        return;
    }
    // A step that destroys its own owner must not free it under its feet.
    const std::shared_ptr<const void> owner = LockOwner ? LockOwner() : nullptr;
    Waiting = Wait::None;
    Executing = true;
    std::exchange(Leaf, {}).resume();
    Executing = false;
    if (Done || StopRequested) {
        Finish();
    }
}

void RoutineState::Stop()
{
    if (Finished) {
        return;
    }
    if (Executing) {
        StopRequested = true;
        return;
    }
    Finish();
}

void RoutineState::Finish()
{
    if (Finished) {
        return;
    }
    Finished = true;
    Leaf = {};
    const std::exception_ptr error = std::exchange(Error, nullptr);
    if (Root) {
        std::exchange(Root, {}).destroy();
    }
    if (error) {
        Log::Error(fmt::format("[FrameLoop] A routine ended by an exception: {}", ExceptionDescription(error)));
    }
}

} // namespace Platform::Detail
