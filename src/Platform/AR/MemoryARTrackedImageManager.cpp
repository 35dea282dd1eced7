/*
 * Keeps the held set of tracked images in step with each published report, then passes the report
 * to the listeners. Disabling empties that set without raising a report, so holders of an image
 * notice only through Exists().
 */
#include "Platform/AR/MemoryARTrackedImageManager.h"

#include <algorithm>

namespace Platform {

void MemoryARTrackedImageManager::SetEnabled(bool enabled)
{
    _enabled = enabled;
    if (!enabled) {
        // A restarted tracking finds its images afresh.
        for (const auto& image : _trackables) {
            image->Destroy();
        }
        _trackables.clear();
    }
}

void MemoryARTrackedImageManager::SetReferenceLibrary(std::shared_ptr<const ReferenceImageLibrary> library)
{
    _library = std::move(library);
    ++_libraryChanges;
}

std::shared_ptr<ReferenceImageLibrary> MemoryARTrackedImageManager::CreateRuntimeLibrary(const ReferenceImageLibrary& source) const
{
    // A copy, so images added to it do not reach the source.
    return std::make_shared<ReferenceImageLibrary>(source);
}

bool MemoryARTrackedImageManager::Publish(const TrackedImagesChangedEventArgs& report)
{
    if (!_enabled) {
        return false;
    }
    for (const auto& image : report.Added) {
        // Skips nulls and images already held, so a repeated Added entry counts once.
        if (image && std::find(_trackables.begin(), _trackables.end(), image) == _trackables.end()) {
            _trackables.push_back(image);
        }
    }
    // Runs after the additions, so an image in both lists ends up removed. Listeners then find it
    // already marked as gone.
    for (const auto& image : report.Removed) {
        std::erase(_trackables, image);
        if (image) {
            image->Destroy();
        }
    }
    OnTrackedImagesChanged.Raise(report);
    return true;
}

} // namespace Platform
