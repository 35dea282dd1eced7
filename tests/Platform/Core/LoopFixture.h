#pragma once

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/ManualClock.h"
#include "Platform/Core/Time.h"

#include <memory>

#include <gtest/gtest.h>

namespace Testing {

// A fresh frame loop on a manual clock: a test places every frame at the time it chooses.
class LoopFixture : public testing::Test {
protected:
    void SetUp() override
    {
        _previousClock = Platform::Time::InstallClock(Clock);
        Platform::FrameLoop::Instance().Reset();
    }
    void TearDown() override
    {
        Platform::FrameLoop::Instance().Reset();
        Platform::Time::InstallClock(_previousClock);
    }

    // Moves the clock on, then runs one frame.
    void StepAfter(double seconds)
    {
        Clock->Advance(seconds);
        Loop().Step();
    }
    void Steps(int count, double secondsEach = 0.0)
    {
        for (int i = 0; i < count; ++i) {
            StepAfter(secondsEach);
        }
    }
    static Platform::FrameLoop& Loop() { return Platform::FrameLoop::Instance(); }

    std::shared_ptr<Platform::ManualClock> Clock { std::make_shared<Platform::ManualClock>(0.0) };

private:
    std::shared_ptr<Platform::IClock> _previousClock;
};

} // namespace Testing
