#pragma once

#include "Platform/AR/IARTrackedImageManager.h"

#include <vector>

namespace Platform {

// Image tracking that tests and the simulated device drive: Publish raises a change report (only
// while enabled) and keeps the set of tracked images in step with it.
class MemoryARTrackedImageManager final : public IARTrackedImageManager {
public:
    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override;
    bool HasSubsystem() const override { return _hasSubsystem; }
    bool IsSubsystemRunning() const override { return _hasSubsystem && _enabled; }
    std::shared_ptr<const ReferenceImageLibrary> ReferenceLibrary() const override { return _library; }
    void SetReferenceLibrary(std::shared_ptr<const ReferenceImageLibrary> library) override;
    std::shared_ptr<ReferenceImageLibrary> CreateRuntimeLibrary(const ReferenceImageLibrary& source) const override;
    int TrackableCount() const override { return static_cast<int>(_trackables.size()); }

    void SetHasSubsystem(bool hasSubsystem) { _hasSubsystem = hasSubsystem; }
    // False (nothing raised) while disabled.
    bool Publish(const TrackedImagesChangedEventArgs& report);
    const std::vector<std::shared_ptr<TrackedImage>>& Trackables() const { return _trackables; }
    // How often the library was replaced, for tests of a tracking restart.
    int LibraryChanges() const { return _libraryChanges; }

private:
    bool _enabled { true };
    bool _hasSubsystem { true };
    std::shared_ptr<const ReferenceImageLibrary> _library;
    std::vector<std::shared_ptr<TrackedImage>> _trackables;
    int _libraryChanges { 0 };
};

} // namespace Platform
