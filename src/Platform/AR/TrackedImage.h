#pragma once

#include "Platform/AR/ReferenceImage.h"
#include "Platform/AR/TrackingState.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec2.h"

namespace Platform {

// An image the platform recognises in the camera view. The platform (or a test) updates the fields
// every frame on the main thread; holders compare images by identity.
class TrackedImage {
public:
    // The authored image it was recognised as.
    ReferenceImage Reference {};
    // The size the platform estimates, in metres.
    Vec2 Size {};
    Platform::TrackingState TrackingState { Platform::TrackingState::None };
    // Local frame: +X the image's right, +Z its top, +Y its normal (out of the face).
    Platform::Pose Pose {};

    // False once the platform has removed it; a holder may keep the object but must not use it.
    bool Exists() const { return _exists; }
    void Destroy() { _exists = false; }

private:
    bool _exists { true };
};

} // namespace Platform
