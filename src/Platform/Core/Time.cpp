#include "Platform/Core/Time.h"

#include "Platform/Core/SteadyClock.h"

#include <mutex>
#include <utility>

namespace Platform {

namespace {

struct TimeState {
    std::mutex Mutex;
    std::shared_ptr<IClock> Clock { std::make_shared<SteadyClock>() };
    double Origin { Clock->Seconds() };
    double FrameStart { 0.0 };
    double Delta { 0.0 };
    int Frames { 0 };
};

TimeState& State()
{
    static TimeState* state = new TimeState();
    return *state;
}

double Now(TimeState& state)
{
    std::lock_guard lock(state.Mutex);
    return state.Clock->Seconds() - state.Origin;
}

} // namespace

float Time::DeltaTime() { return static_cast<float>(State().Delta); }

float Time::UnscaledTime() { return static_cast<float>(State().FrameStart); }

double Time::RealtimeSinceStartup() { return Now(State()); }

int Time::FrameCount() { return State().Frames; }

double Time::UnscaledTimeAsDouble() { return State().FrameStart; }

std::shared_ptr<IClock> Time::InstallClock(std::shared_ptr<IClock> clock)
{
    TimeState& state = State();
    if (!clock) {
        clock = std::make_shared<SteadyClock>();
    }
    std::shared_ptr<IClock> previous;
    {
        std::lock_guard lock(state.Mutex);
        previous = std::exchange(state.Clock, std::move(clock));
    }
    Restart();
    return previous;
}

void Time::BeginFrame()
{
    TimeState& state = State();
    const double now = Now(state);
    state.Delta = state.Frames == 0 ? 0.0 : now - state.FrameStart;
    state.FrameStart = now;
    ++state.Frames;
}

void Time::Restart()
{
    TimeState& state = State();
    {
        std::lock_guard lock(state.Mutex);
        state.Origin = state.Clock->Seconds();
    }
    state.FrameStart = 0.0;
    state.Delta = 0.0;
    state.Frames = 0;
}

} // namespace Platform
