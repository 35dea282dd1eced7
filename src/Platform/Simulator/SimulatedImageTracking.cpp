#include "Platform/Simulator/SimulatedImageTracking.h"

#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/Simulator/SimulatedCamera.h"
#include "Platform/Simulator/Site.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr float NearestCorner = 0.05f;

} // namespace

float SimulatedImageTracking::ViewAngle(const SitePlaque& plaque, const Pose& cameraPose)
{
    return Vec3::Angle(plaque.Pose.Up(), cameraPose.Position - plaque.Pose.Position);
}

bool SimulatedImageTracking::InView(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose)
{
    if (!(ViewAngle(plaque, cameraPose) < 90.0f)) {
        return false;
    }
    const Mat4 toCamera = cameraPose.WorldToLocal();
    const Mat4 toWorld = plaque.Pose.LocalToWorld();
    const float hw = plaque.Size.x / 2.0f;
    const float hh = plaque.Size.y / 2.0f;
    for (const Vec3 corner : { Vec3 { -hw, 0, hh }, Vec3 { hw, 0, hh }, Vec3 { hw, 0, -hh }, Vec3 { -hw, 0, -hh } }) {
        if (!(toCamera.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(corner)).z > NearestCorner)) {
            return false;
        }
    }
    const auto centre = camera.ImagePointOf(intrinsics, toCamera.MultiplyPoint3x4(plaque.Pose.Position));
    return centre && centre->x >= 0.0f && centre->x <= static_cast<float>(intrinsics.Width) && centre->y >= 0.0f
        && centre->y <= static_cast<float>(intrinsics.Height);
}

void SimulatedImageTracking::Update(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics,
    const Pose& cameraPose, double time, MemoryARTrackedImageManager& manager)
{
    TrackedImagesChangedEventArgs report;
    // Images the manager destroyed (a restart of the tracking) are forgotten; those of plaques taken
    // off the site are removed.
    std::erase_if(_known, [&](const Known& k) {
        if (!k.Image->Exists()) {
            return true;
        }
        const bool onSite = std::any_of(site.Plaques.begin(), site.Plaques.end(), [&](const SitePlaque& p) { return &p == k.Plaque; });
        if (!onSite) {
            report.Removed.push_back(k.Image);
        }
        return !onSite;
    });
    if (!manager.Enabled()) {
        return;
    }
    const auto library = manager.ReferenceLibrary();

    std::vector<Known> added;
    for (const SitePlaque& plaque : site.Plaques) {
        const bool inView = InView(plaque, camera, intrinsics, cameraPose);
        const auto found = std::find_if(_known.begin(), _known.end(), [&](const Known& k) { return k.Plaque == &plaque; });
        Known* entry = found == _known.end() ? nullptr : &*found;
        const bool isNew = entry == nullptr;
        if (isNew) {
            if (!inView || !library) {
                continue;
            }
            const auto& images = library->Images();
            const auto reference = std::find_if(images.begin(), images.end(), [&](const ReferenceImage& r) { return r.Name == plaque.ReportedName(); });
            if (reference == images.end()) {
                continue;
            }
            auto image = std::make_shared<TrackedImage>();
            image->Reference = *reference;
            added.push_back({ &plaque, image, time });
            entry = &added.back();
            report.Added.push_back(image);
        } else if (inView) {
            entry->LastSeen = time;
        } else if (time - entry->LastSeen >= LostSeconds) {
            report.Removed.push_back(entry->Image);
            continue;
        }
        TrackedImage& image = *entry->Image;
        image.Size = plaque.Size;
        image.Pose = plaque.Pose;
        image.TrackingState = inView && ViewAngle(plaque, cameraPose) <= MaxTrackingAngleDeg ? TrackingState::Tracking : TrackingState::Limited;
        if (!isNew) {
            report.Updated.push_back(entry->Image);
        }
    }
    if (report.Added.empty() && report.Updated.empty() && report.Removed.empty()) {
        return;
    }
    if (!manager.Publish(report)) {
        return;
    }
    std::erase_if(_known, [&](const Known& k) {
        return std::find(report.Removed.begin(), report.Removed.end(), k.Image) != report.Removed.end();
    });
    _known.insert(_known.end(), added.begin(), added.end());
}

} // namespace Platform
