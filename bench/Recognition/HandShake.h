#pragma once

#include "Platform/Core/Pose.h"

#include <array>
#include <cstdint>

// A phone held in a hand: a slow sway, a quicker wobble and a fine tremor in each axis of turn
// and of position, on the camera's own axes, with phases and frequencies from a seed. At full
// strength the turn peaks at some 5 degrees a second and the hand moves some 5 mm.
class HandShake {
public:
    HandShake(std::uint64_t seed, float strength);

    // `pose` as the shaking hand holds it at `time`, seconds.
    Platform::Pose Apply(const Platform::Pose& pose, double time) const;

private:
    struct Wave {
        double Hertz { 0.0 };
        double Phase { 0.0 };
        float Amplitude { 0.0f };
    };
    // Three axes of turn, then three of position; three waves each.
    static constexpr int Axes = 6;
    static constexpr int Waves = 3;

    float Sum(int axis, double time) const;

    std::array<std::array<Wave, Waves>, Axes> _waves {};
};
