/*
 * Decides from geometry alone, with no picture analysed, which plaques a tracker would report and
 * with what pose. Update drives everything: for each plaque of the site it takes InView, ViewAngle
 * and Coverage, compares them with the limits, and gives tracked images a pose from PoseAs
 * disturbed by Noisy. The entries in _known carry a found plaque's image and last sighting from
 * one update to the next. Newly found and timed-out plaques change that list only after the
 * manager has accepted the report.
 */
#include "Platform/Simulator/SimulatedImageTracking.h"

#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/Core/SplitMix.h"
#include "Platform/Simulator/SimulatedCamera.h"
#include "Platform/Simulator/Site.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace {

// Least depth in front of the camera, along its z axis, that a corner must exceed in both InView
// and Coverage.
constexpr float NearestCorner = 0.05f;
// Angles worked out in floats come a hair off the whole degrees a path was made with.
constexpr float AngleSlackDeg = 0.01f;

// About normal, mean 0 and standard deviation 1: the sum of four uniforms, recentred.
float Normal(std::uint64_t bits)
{
    // Each 16-bit slice gives a uniform from 0 to 1, so the sum has mean 2 and variance 4/12,
    // whose root is the divisor below. Results stay within about ±3.46.
    const float sum = static_cast<float>((bits & 0xFFFF) + ((bits >> 16) & 0xFFFF) + ((bits >> 32) & 0xFFFF) + (bits >> 48)) / 65535.0f;
    return (sum - 2.0f) / 0.57735027f;
}

// World positions in the order top left, top right, bottom right, bottom left; the face lies in
// the local plane y = 0.
std::array<Vec3, 4> Corners(const SitePlaque& plaque)
{
    const Mat4 toWorld = plaque.Pose.LocalToWorld();
    const float hw = plaque.Size.x / 2.0f;
    const float hh = plaque.Size.y / 2.0f;
    return { toWorld.MultiplyPoint3x4({ -hw, 0, hh }), toWorld.MultiplyPoint3x4({ hw, 0, hh }),
        toWorld.MultiplyPoint3x4({ hw, 0, -hh }), toWorld.MultiplyPoint3x4({ -hw, 0, -hh }) };
}

} // namespace

float SimulatedImageTracking::ViewAngle(const SitePlaque& plaque, const Pose& cameraPose)
{
    // Only the camera's position matters here, not where it points.
    return Vec3::Angle(plaque.Pose.Up(), cameraPose.Position - plaque.Pose.Position);
}

bool SimulatedImageTracking::InView(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose)
{
    // At 90 degrees the face is edge-on, beyond that it is seen from behind. The negated
    // comparison also rejects a NaN angle.
    if (!(ViewAngle(plaque, cameraPose) < 90.0f)) {
        return false;
    }
    const Mat4 toCamera = cameraPose.WorldToLocal();
    for (const Vec3 corner : Corners(plaque)) {
        if (!(toCamera.MultiplyPoint3x4(corner).z > NearestCorner)) {
            return false;
        }
    }
    const auto centre = camera.ImagePointOf(intrinsics, toCamera.MultiplyPoint3x4(plaque.Pose.Position));
    return centre && centre->x >= 0.0f && centre->x <= static_cast<float>(intrinsics.Width) && centre->y >= 0.0f
        && centre->y <= static_cast<float>(intrinsics.Height);
}

float SimulatedImageTracking::Coverage(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose)
{
    if (intrinsics.Width < 1 || intrinsics.Height < 1) {
        return 0.0f;
    }
    const Mat4 toCamera = cameraPose.WorldToLocal();
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool first = true;
    for (const Vec3 corner : Corners(plaque)) {
        const Vec3 local = toCamera.MultiplyPoint3x4(corner);
        const auto point = local.z > NearestCorner ? camera.ImagePointOf(intrinsics, local) : std::nullopt;
        if (!point) {
            return 0.0f;
        }
        // Only the part inside the frame counts.
        const float x = std::clamp(point->x, 0.0f, static_cast<float>(intrinsics.Width));
        const float y = std::clamp(point->y, 0.0f, static_cast<float>(intrinsics.Height));
        minX = first ? x : std::min(minX, x), maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y), maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    // A plaque spanning 320 of 1280 pixels across and 150 of 720 down gives max(0.25, 0.21) =
    // 0.25.
    return std::max((maxX - minX) / static_cast<float>(intrinsics.Width), (maxY - minY) / static_cast<float>(intrinsics.Height));
}

Pose SimulatedImageTracking::PoseAs(const SitePlaque& plaque, const ReferenceImage& reference, const Pose& cameraPose)
{
    // Without two positive widths there is no scale to work out, so the plaque's true pose is
    // used.
    if (!reference.SizeSpecified || !(reference.Size.x > 0.0f) || !(plaque.Size.x > 0.0f)) {
        return plaque.Pose;
    }
    // Scaling the plane about the camera's centre leaves every projection where it was.
    const float scale = reference.Size.x / plaque.Size.x;
    // With a 0.3 m reference and a 0.6 m plaque 2 m away the scale is 0.5, and the pose is
    // reported 1 m away.
    return { cameraPose.Position + (plaque.Pose.Position - cameraPose.Position) * scale, plaque.Pose.Rotation };
}

Pose SimulatedImageTracking::Noisy(const Pose& pose, const Pose& cameraPose, std::uint64_t key) const
{
    if (PositionNoise == 0.0f && RotationNoiseDeg == 0.0f) {
        return pose;
    }
    // Position noise grows with distance: a share of 0.003 at 2 m is a deviation of about 6 mm per
    // axis.
    const float distance = Vec3::Distance(pose.Position, cameraPose.Position);
    // The draw numbers stay below 8, so consecutive keys do not share inputs.
    const auto draw = [&](std::uint64_t n) { return Normal(SplitMix::Mix(key * 8u + n)); };
    const Vec3 shift = Vec3 { draw(0), draw(1), draw(2) } * (PositionNoise * distance);
    Vec3 axis { draw(3), draw(4), draw(5) };
    // Draws that nearly cancel out give no usable direction, so a fixed axis stands in.
    axis = axis.LengthSquared() > 1e-8f ? axis.Normalized() : Vec3::Up();
    return { pose.Position + shift, Quat::AngleAxis(RotationNoiseDeg * draw(6), axis) * pose.Rotation };
}

void SimulatedImageTracking::Update(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics,
    const Pose& cameraPose, double time, MemoryARTrackedImageManager& manager, float blurMrad)
{
    // Counted even while the manager is disabled; the count feeds the noise key, so repeating the
    // noise needs the same sequence of calls.
    ++_updates;
    TrackedImagesChangedEventArgs report;
    // Images the manager destroyed (a restart of the tracking) are forgotten; those of plaques taken
    // off the site are removed.
    std::erase_if(_known, [&](const Known& k) {
        if (!k.Image->Exists()) {
            return true;
        }
        // Plaques are recognised by address, and the stored pointer is only compared, since its
        // plaque may be gone.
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

    // Kept apart from _known so that entry pointers into that list stay valid during the loop.
    std::vector<Known> added;
    std::uint64_t index = 0;
    for (const SitePlaque& plaque : site.Plaques) {
        // Counted before any skip, so a plaque's noise key does not depend on which others are
        // found.
        ++index;
        const bool inView = InView(plaque, camera, intrinsics, cameraPose);
        const float angle = ViewAngle(plaque, cameraPose);
        const float coverage = inView ? Coverage(plaque, camera, intrinsics, cameraPose) : 0.0f;
        const auto found = std::find_if(_known.begin(), _known.end(), [&](const Known& k) { return k.Plaque == &plaque; });
        Known* entry = found == _known.end() ? nullptr : &*found;
        const bool isNew = entry == nullptr;
        // The looser limits for a plaque already found: at 72 degrees it goes on tracking, while a
        // new one is not added.
        bool tracking = inView && angle <= MaxTrackingAngleDeg + AngleSlackDeg && coverage >= TrackCoverage && blurMrad <= TrackBlurMrad;
        if (isNew) {
            tracking = inView && angle <= DetectAngleDeg + AngleSlackDeg && coverage >= DetectCoverage && blurMrad <= DetectBlurMrad;
            if (!tracking || !library) {
                continue;
            }
            const auto& images = library->Images();
            // The reported name picks the reference, while the geometry stays that of the real
            // plaque.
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
            // Being in view is enough, even when too steep or blurred to track, so such an image
            // turns limited but does not time out.
            entry->LastSeen = time;
        } else if (time - entry->LastSeen >= LostSeconds) {
            // Last seen at 4.0 with LostSeconds 1.0, it goes at 5.0; until then it falls through
            // and is reported as limited.
            report.Removed.push_back(entry->Image);
            continue;
        }
        TrackedImage& image = *entry->Image;
        // A limited image keeps the last pose the tracking was sure of.
        if (tracking) {
            // A platform given the reference's physical size reports that size.
            image.Size = image.Reference.SizeSpecified ? image.Reference.Size : plaque.Size;
            // The noise starts from the true pose every time, so errors do not build up. The
            // update count sits above the low 16 bits, which hold the plaque's index.
            image.Pose = Noisy(PoseAs(plaque, image.Reference, cameraPose), cameraPose, SplitMix::Mix(Seed ^ (_updates << 16) ^ index));
        }
        image.TrackingState = tracking ? TrackingState::Tracking : TrackingState::Limited;
        // A new image is reported as added only, not as updated too.
        if (!isNew) {
            report.Updated.push_back(entry->Image);
        }
    }
    if (report.Added.empty() && report.Updated.empty() && report.Removed.empty()) {
        return;
    }
    // If the report is refused, new images are dropped and timed-out entries stay, so the next
    // update judges both again.
    if (!manager.Publish(report)) {
        return;
    }
    std::erase_if(_known, [&](const Known& k) {
        return std::find(report.Removed.begin(), report.Removed.end(), k.Image) != report.Removed.end();
    });
    _known.insert(_known.end(), added.begin(), added.end());
}

} // namespace Platform
