/*
 * Keeps a position and two angles in degrees, advances them by each intent and builds a pose from
 * them on request. Only the start's viewing direction is taken over, not its roll.
 */
#include "Platform/Window/PhoneMotion.h"

#include "Platform/Core/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

constexpr float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
constexpr float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

} // namespace

PhoneMotion::PhoneMotion(const Pose& start) : _start(start)
{
    const Vec3 forward = start.Forward();
    // Yaw 0 looks along +z and 90 along +x.
    _startYaw = Degrees(std::atan2(forward.x, forward.z));
    // Rounding can push y slightly past 1, where asin gives no number.
    _startPitch = Degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    Reset();
}

void PhoneMotion::Reset()
{
    _position = _start.Position;
    _yaw = _startYaw;
    _pitch = _startPitch;
}

void PhoneMotion::Update(const MotionIntent& intent, float seconds)
{
    if (intent.Reset) {
        Reset();
    }
    _yaw += intent.Yaw * TurnSpeed * seconds + intent.Look.x * LookPerPixel;
    // Wraps into -180 to 180, so 190 becomes -170.
    _yaw = std::remainder(_yaw, 360.0f);
    // Window y grows downward, hence the minus: 10 pixels down tilt 2 degrees down.
    _pitch = std::clamp(_pitch + intent.Pitch * TurnSpeed * seconds - intent.Look.y * LookPerPixel, -PitchLimit, PitchLimit);

    // Walking keeps to the floor's plane whatever the tilt.
    const float yaw = Radians(_yaw);
    const Vec3 ahead { std::sin(yaw), 0.0f, std::cos(yaw) };
    const Vec3 right { std::cos(yaw), 0.0f, -std::sin(yaw) };
    Vec3 walk = ahead * intent.Forward + right * intent.Right;
    // Forward and right together have length 1.41; scaled back to 1, a diagonal is no faster.
    if (const float length = walk.Length(); length > 1.0f) {
        walk = walk / length;
    }
    _position = _position + walk * (WalkSpeed * seconds) + Vec3::Up() * (intent.Up * ClimbSpeed * seconds);
}

Pose PhoneMotion::Current() const
{
    const float yaw = Radians(_yaw);
    const float pitch = Radians(_pitch);
    const Vec3 forward { std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw) };
    return { _position, Quat::LookRotation(forward, Vec3::Up()) };
}

} // namespace Platform
