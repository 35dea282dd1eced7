#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Window/MotionIntent.h"

namespace Platform {

// The phone in the hand of a person walking through the site: held level in roll, turned about
// the vertical (yaw) and tilted (pitch), walking on the horizontal plane of where it looks.
class PhoneMotion {
public:
    static constexpr float WalkSpeed = 1.4f;      // metres a second
    static constexpr float ClimbSpeed = 0.5f;     // metres a second
    static constexpr float TurnSpeed = 60.0f;     // degrees a second
    static constexpr float LookPerPixel = 0.2f;   // degrees a window pixel
    static constexpr float PitchLimit = 85.0f;    // degrees

    explicit PhoneMotion(const Pose& start);

    // `seconds` of the motion asked for.
    void Update(const MotionIntent& intent, float seconds);
    void Reset();
    Pose Current() const;

private:
    Pose _start;
    float _startYaw { 0.0f };
    float _startPitch { 0.0f };
    Vec3 _position {};
    float _yaw { 0.0f };
    float _pitch { 0.0f };
};

} // namespace Platform
