/*
 * Builds camera paths from timed poses and works out the pose at a given moment. Add keeps the
 * keyframes sorted with no two at the same time, and Evaluate relies on both for its searches and
 * its division. LookAt stands apart: it computes a single pose facing a plaque, which can then be
 * used as a keyframe.
 */
#include "Platform/Simulator/CameraPath.h"

#include "Platform/Simulator/SitePlaque.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

Quat Slerp(Quat a, Quat b, float t)
{
    float d = Quat::Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one takes the shorter way
    // round.
    if (d < 0.0f) {
        b = { -b.x, -b.y, -b.z, -b.w };
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the sine nears 0, so the plain linear weights stay and
    // normalizing corrects the length.
    if (d < 0.9995f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).Normalized();
}

} // namespace

CameraPath CameraPath::Still(const Pose& pose)
{
    CameraPath path;
    path.Add(0.0, pose);
    return path;
}

CameraPath& CameraPath::Add(double time, const Pose& pose)
{
    // Finds the first keyframe not earlier than the time: with keyframes at 0 and 2, a time of 1
    // goes in before 2.
    const auto at = std::lower_bound(_keyframes.begin(), _keyframes.end(), time,
        [](const CameraKeyframe& k, double t) { return k.Time < t; });
    if (at != _keyframes.end() && at->Time == time) {
        at->Pose = pose;
    } else {
        _keyframes.insert(at, { time, pose });
    }
    return *this;
}

double CameraPath::Duration() const
{
    return _keyframes.empty() ? 0.0 : _keyframes.back().Time;
}

Pose CameraPath::Evaluate(double time) const
{
    if (_keyframes.empty()) {
        return {};
    }
    // Written as a negation so that a NaN time also stops here; it would otherwise reach the
    // search and find no next keyframe.
    if (!(time > _keyframes.front().Time)) {
        return _keyframes.front().Pose;
    }
    if (time >= _keyframes.back().Time) {
        return _keyframes.back().Pose;
    }
    // The time now lies strictly inside the path, so a keyframe exists on both sides. Between 1
    // and 3, a time of 1.5 gives t = 0.25.
    const auto next = std::upper_bound(_keyframes.begin(), _keyframes.end(), time,
        [](double t, const CameraKeyframe& k) { return t < k.Time; });
    const CameraKeyframe& b = *next;
    const CameraKeyframe& a = *(next - 1);
    const float t = static_cast<float>((time - a.Time) / (b.Time - a.Time));
    return { a.Pose.Position + (b.Pose.Position - a.Pose.Position) * t, Slerp(a.Pose.Rotation, b.Pose.Rotation, t) };
}

Pose CameraPath::LookAt(const SitePlaque& plaque, float distance, float angleDegrees, float elevationDegrees)
{
    // The plaque's pose has its normal along Up and its top edge along Forward.
    const Vec3 normal = plaque.Pose.Up();
    const Vec3 top = plaque.Pose.Forward();
    // Turning about the top axis by a positive angle takes the normal towards the plaque's right.
    const Vec3 turned = Quat::AngleAxis(-angleDegrees, top) * normal;
    // This axis is square to both top and view direction; the minus sign tips the camera towards
    // the top.
    const Vec3 direction = Quat::AngleAxis(-elevationDegrees, Vec3::Cross(top, turned).Normalized()) * turned;
    const Vec3 position = plaque.Pose.Position + direction.Normalized() * distance;
    return { position, Quat::LookRotation(-direction, top) };
}

} // namespace Platform
