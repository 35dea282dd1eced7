#pragma once

#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/AR/TrackedImagesChangedEventArgs.h"
#include "Platform/Core/Event.h"

#include <memory>

namespace Platform {

// The image tracking: reports tracked images as added, updated and removed once per frame while it is
// enabled and has a library. Main thread only.
class IARTrackedImageManager {
public:
    virtual ~IARTrackedImageManager() = default;

    Event<const TrackedImagesChangedEventArgs&> OnTrackedImagesChanged;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool HasSubsystem() const = 0;
    virtual bool IsSubsystemRunning() const = 0;
    // None until a library is given.
    virtual std::shared_ptr<const ReferenceImageLibrary> ReferenceLibrary() const = 0;
    virtual void SetReferenceLibrary(std::shared_ptr<const ReferenceImageLibrary> library) = 0;
    // A run-time library with the authored library's images.
    virtual std::shared_ptr<ReferenceImageLibrary> CreateRuntimeLibrary(const ReferenceImageLibrary& source) const = 0;
    // Tracked images the tracking holds now.
    virtual int TrackableCount() const = 0;

protected:
    IARTrackedImageManager() = default;
};

} // namespace Platform
