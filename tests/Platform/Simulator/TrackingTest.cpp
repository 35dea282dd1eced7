// The simulated image tracking: plaques added at first sight, updated every frame, removed after a while out of view.
#include "Platform/AR/ARSession.h"
#include "Platform/Simulator/SimulatorScene.h"
#include "Platform/Simulator/SimulatedCamera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::CameraPath;
using Platform::Pose;
using Platform::Quat;
using Platform::TrackedImage;
using Platform::TrackingState;
using Platform::Vec3;

class Tracking : public Testing::SimulatorScene {
protected:
    struct Frame {
        std::vector<std::shared_ptr<TrackedImage>> Added, Updated, Removed;
        std::vector<TrackingState> AddedStates, UpdatedStates;
    };

    // Runs the device for `seconds` at 10 frames a second, keeping one entry per frame (empty without a report).
    std::vector<Frame> Run(double seconds)
    {
        std::vector<Frame> frames;
        auto subscription = ImageManager->OnTrackedImagesChanged.Subscribe([&frames](const Platform::TrackedImagesChangedEventArgs& report) {
            Frame& f = frames.back();
            f.Added = report.Added, f.Updated = report.Updated, f.Removed = report.Removed;
            for (const auto& image : report.Added) {
                f.AddedStates.push_back(image->TrackingState);
            }
            for (const auto& image : report.Updated) {
                f.UpdatedStates.push_back(image->TrackingState);
            }
        });
        const int count = static_cast<int>(seconds * 10.0 + 0.5);
        for (int i = 0; i < count; ++i) {
            frames.emplace_back();
            StepAfter(0.1);
        }
        subscription.Unsubscribe();
        return frames;
    }

    static Pose Away(const Pose& looking) { return { looking.Position, looking.Rotation * Quat::AngleAxis(180.0f, Vec3::Up()) }; }
    Pose Turned(float degrees) const { return { AtOldMill.Position, Quat::AngleAxis(degrees, Vec3::Up()) * AtOldMill.Rotation }; }

    // 'Old Mill' alone, so that no other plaque comes into view as the camera turns.
    static Platform::Site OldMillAlone()
    {
        Platform::Site site = AuthoredSite();
        site.Plaques.resize(1);
        return site;
    }

    const Platform::Site Site = OldMillAlone();
    const Pose AtOldMill = CameraPath::LookAt(Site.Plaques[0], 1.5f);
};

TEST_F(Tracking, APlaqueIsAddedAtFirstSightUpdatedEveryFrameAndRemovedAfterASecondOutOfView)
{
    // Away until 1 s, turned to the plaque from 1.5 s to 3 s, away again from 3.5 s.
    CameraPath path;
    path.Add(0.0, Away(AtOldMill)).Add(1.0, Away(AtOldMill)).Add(1.5, AtOldMill).Add(3.0, AtOldMill).Add(3.5, Away(AtOldMill));
    auto device = MakeDevice(Site, path);
    device->Start();
    const auto frames = Run(6.0);

    std::vector<int> added, removed;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        if (!frames[i].Added.empty()) {
            added.push_back(i);
        }
        if (!frames[i].Removed.empty()) {
            removed.push_back(i);
        }
    }
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    for (int i = 0; i < added[0]; ++i) {
        EXPECT_TRUE(frames[i].Updated.empty() && frames[i].Added.empty()) << "nothing seen yet, frame " << i;
    }
    const auto image = frames[added[0]].Added[0];
    ASSERT_EQ(frames[added[0]].Added.size(), 1u);
    EXPECT_EQ(image->Reference.Name, "Old Mill");
    EXPECT_TRUE(image->Reference.SizeSpecified);
    EXPECT_EQ(image->Reference.Size, (Platform::Vec2 { 0.6f, 0.4f }));
    EXPECT_EQ(image->Size, (Platform::Vec2 { 0.6f, 0.4f }));
    // The plaque's pose, give or take the tracking's few millimetres and tenths of a degree.
    EXPECT_LT(Vec3::Distance(image->Pose.Position, Site.Plaques[0].Pose.Position), 0.03f);
    EXPECT_LT(Vec3::Angle(image->Pose.Up(), Site.Plaques[0].Pose.Up()), 2.0f);
    EXPECT_NE(image->Pose, Site.Plaques[0].Pose) << "a tracked pose is never exact";
    EXPECT_EQ(frames[added[0]].AddedStates, std::vector { TrackingState::Tracking });

    // Updated in every frame from the next one until it is removed: tracking while in view, limited after.
    int limited = 0;
    for (int i = added[0] + 1; i < removed[0]; ++i) {
        ASSERT_EQ(frames[i].Updated, std::vector { image }) << "frame " << i;
        limited += frames[i].UpdatedStates[0] == TrackingState::Limited;
        if (i >= 15 && i <= 30) {
            EXPECT_EQ(frames[i].UpdatedStates[0], TrackingState::Tracking) << "frame " << i;
        }
    }
    EXPECT_GE(limited, 9);
    EXPECT_EQ(frames[removed[0]].Removed, std::vector { image });
    EXPECT_TRUE(frames[removed[0]].Updated.empty());
    EXPECT_FALSE(image->Exists());
    EXPECT_EQ(ImageManager->TrackableCount(), 0);
    for (int i = removed[0] + 1; i < static_cast<int>(frames.size()); ++i) {
        EXPECT_TRUE(frames[i].Updated.empty() && frames[i].Removed.empty()) << "frame " << i;
    }
}

TEST_F(Tracking, ASteepPlaqueIsOnlyLimitedAndAWrongTrackerReportsItsOwnName)
{
    Platform::Site site = Site;
    site.Plaques[0].TrackedAs = "Old School House";
    CameraPath path;
    path.Add(0.0, CameraPath::LookAt(site.Plaques[0], 1.5f, 70.0f)).Add(0.4, CameraPath::LookAt(site.Plaques[0], 1.5f, 70.0f));
    path.Add(0.5, CameraPath::LookAt(site.Plaques[0], 1.5f, -80.0f));
    auto device = MakeDevice(site, path);
    device->Start();
    const auto frames = Run(1.0);
    ASSERT_EQ(frames[0].Added.size(), 1u);
    const auto image = frames[0].Added[0];
    EXPECT_EQ(image->Reference.Name, "Old School House");
    EXPECT_EQ(frames[0].AddedStates, std::vector { TrackingState::Tracking }) << "70 degrees is within the tracking's 75";
    EXPECT_EQ(frames.back().UpdatedStates, std::vector { TrackingState::Limited }) << "80 degrees is beyond";
    EXPECT_EQ(ImageManager->TrackableCount(), 1);
}

TEST_F(Tracking, ARestartedTrackingFindsThePlaqueAfreshAndOnlyImagesOfItsLibraryAreFound)
{
    auto device = MakeDevice(Site, CameraPath::Still(AtOldMill));
    device->Start();
    auto frames = Run(0.2);
    ASSERT_EQ(frames[0].Added.size(), 1u);
    const auto first = frames[0].Added[0];

    // Switched off and on again with a new library, as the scanner's reset does.
    ImageManager->SetEnabled(false);
    frames = Run(0.2);
    EXPECT_TRUE(frames[0].Added.empty() && frames[0].Updated.empty()) << "nothing is reported while the tracking is off";
    ImageManager->SetReferenceLibrary(ImageManager->CreateRuntimeLibrary(*Library().ReferenceLibrary()));
    ImageManager->SetEnabled(true);
    frames = Run(0.1);
    ASSERT_EQ(frames[0].Added.size(), 1u);
    EXPECT_NE(frames[0].Added[0], first);
    EXPECT_FALSE(first->Exists());

    // A library without the plaque's image finds nothing.
    ImageManager->SetEnabled(false);
    ImageManager->SetReferenceLibrary(std::make_shared<Platform::ReferenceImageLibrary>(std::vector<Platform::ReferenceImage> { { "Harbour Light", {}, false } }));
    ImageManager->SetEnabled(true);
    frames = Run(0.2);
    EXPECT_TRUE(frames[0].Added.empty() && frames[1].Added.empty());
    EXPECT_EQ(ImageManager->TrackableCount(), 0);
}

TEST_F(Tracking, TheDeviceGivesItsLibraryOnlyToATrackingWithout)
{
    auto own = std::make_shared<Platform::ReferenceImageLibrary>();
    ImageManager->SetReferenceLibrary(own);
    MakeDevice(Site, CameraPath::Still(AtOldMill))->Start();
    EXPECT_EQ(ImageManager->ReferenceLibrary(), own);

    auto device = Platform::SimulatedDevice::Create(Site, CameraPath::Still(AtOldMill), 1);
    device->Library = Library().ReferenceLibrary();
    device->Start();
    EXPECT_EQ(device->ImageManager()->ReferenceLibrary(), Library().ReferenceLibrary());
    EXPECT_NE(device->CameraManager(), CameraManager) << "managers it was not given are its own";
}

TEST_F(Tracking, NothingIsTrackedWhileTheSessionOrTheCameraIsOff)
{
    struct Case {
        bool SessionOn;
        bool CameraOn;
    };
    auto device = MakeDevice(Site, CameraPath::Still(AtOldMill));
    device->Start();
    for (const Case c : { Case { false, true }, Case { true, false }, Case { false, false } }) {
        SCOPED_TRACE(testing::Message() << "session on " << c.SessionOn << ", camera on " << c.CameraOn);
        // A restart, as the scanner's reset does, so that the plaque would be found afresh.
        ImageManager->SetEnabled(false);
        ImageManager->SetEnabled(true);
        Platform::ARSession::SetEnabled(c.SessionOn);
        CameraManager->SetEnabled(c.CameraOn);
        auto frames = Run(0.3);
        EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](const Frame& f) { return f.Added.empty() && f.Updated.empty(); }));
        EXPECT_EQ(ImageManager->TrackableCount(), 0);

        Platform::ARSession::SetEnabled(true);
        CameraManager->SetEnabled(true);
        frames = Run(0.1);
        ASSERT_EQ(frames[0].Added.size(), 1u) << "found as soon as both are on";
    }
}

TEST_F(Tracking, APlaqueIsFoundOnlyLargeEnoughNotTooSteepAndSharpThenTrackedSmaller)
{
    struct Case {
        float Distance;
        float Angle;
        // Optical blur, milliradians.
        float Blur;
        bool Found;
    };
    // 'Old Mill' is 0.6 m wide: it spans a quarter of the frame's 480 rows from 2.5 m straight on,
    // from about 1.5 m at 60 degrees.
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, true },
        { 2.4f, 0.0f, 0.0f, true },
        { 2.7f, 0.0f, 0.0f, false },
        { 1.4f, 60.0f, 0.0f, true },
        { 1.7f, 60.0f, 0.0f, false },
        { 1.0f, 72.0f, 0.0f, false },
        { 1.0f, 0.0f, 1.4f, true },
        { 1.0f, 0.0f, 1.7f, false },
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.Distance << " m, " << c.Angle << " degrees, blur " << c.Blur);
        ImageManager->SetEnabled(false);
        ImageManager->SetEnabled(true);
        auto device = MakeDevice(Site, CameraPath::Still(CameraPath::LookAt(Site.Plaques[0], c.Distance, c.Angle)));
        device->Effects.BlurSigma = c.Blur;
        device->Start();
        const auto frames = Run(0.3);
        const bool found = std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return !f.Added.empty(); });
        EXPECT_EQ(found, c.Found);
        device->Stop();
    }

    // Found at 1 m and walked back to 3.5 m: still tracking far beyond where it could be found,
    // until it spans less than the tracking's share.
    ImageManager->SetEnabled(false);
    ImageManager->SetEnabled(true);
    CameraPath path;
    path.Add(0.0, CameraPath::LookAt(Site.Plaques[0], 1.0f)).Add(2.0, CameraPath::LookAt(Site.Plaques[0], 3.5f));
    path.Add(2.1, CameraPath::LookAt(Site.Plaques[0], 9.0f));
    const auto device = MakeDevice(Site, path);
    device->Start();
    const auto frames = Run(2.3);
    ASSERT_EQ(frames[0].Added.size(), 1u);
    ASSERT_EQ(frames[19].UpdatedStates, std::vector { TrackingState::Tracking }) << "3.4 m";
    EXPECT_EQ(frames.back().UpdatedStates, std::vector { TrackingState::Limited }) << "9 m";
}

TEST_F(Tracking, AWrongNameComesWithThatReferencesSizeAndAPoseWhoseRectangleCoversThePlaqueSeen)
{
    // 'Old Mill' (0.6 x 0.4 m) taken for 'Harbour Light' (0.5 x 0.35 m), seen at 40 degrees.
    Platform::Site site = Site;
    site.Plaques[0].TrackedAs = "Harbour Light";
    const Pose camera = CameraPath::LookAt(site.Plaques[0], 1.2f, 40.0f);
    auto device = MakeDevice(site, CameraPath::Still(camera));
    device->Tracking.PositionNoise = 0.0f;
    device->Tracking.RotationNoiseDeg = 0.0f;
    device->Start();
    const auto frames = Run(0.1);
    ASSERT_EQ(frames[0].Added.size(), 1u);
    const TrackedImage& image = *frames[0].Added[0];
    EXPECT_EQ(image.Size, (Platform::Vec2 { 0.5f, 0.35f }));
    EXPECT_EQ(image.Pose.Rotation, site.Plaques[0].Pose.Rotation);
    EXPECT_NEAR(Vec3::Distance(image.Pose.Position, camera.Position), 1.2f * 0.5f / 0.6f, 1e-4f) << "depth scaled by the widths";

    // The reported rectangle's side corners land on the plaque's in the image.
    const auto intrinsics = device->Intrinsics();
    const auto project = [&](const Pose& pose, float x, float z) {
        return *device->Optics.ImagePointOf(intrinsics, camera.WorldToLocal().MultiplyPoint3x4(pose.LocalToWorld().MultiplyPoint3x4({ x, 0.0f, z })));
    };
    for (const float side : { -1.0f, 1.0f }) {
        const Platform::Vec2 seen = project(site.Plaques[0].Pose, side * 0.3f, 0.0f);
        const Platform::Vec2 reported = project(image.Pose, side * 0.25f, 0.0f);
        EXPECT_LT(Platform::Vec2::Distance(seen, reported), 0.05f) << "side " << side;
    }
}

TEST_F(Tracking, AFastTurnSmearsTheFrameAndHidesAPlaqueNotYetFound)
{
    // Swinging onto the plaque at 90 degrees a second, then holding still; frames every 0.1 s.
    const Pose left { AtOldMill.Position, Quat::AngleAxis(-45.0f, Vec3::Up()) * AtOldMill.Rotation };
    CameraPath path;
    path.Add(0.0, left).Add(0.5, AtOldMill);
    // The frame in which the plaque is first found; -1 for none.
    const auto firstFound = [&](float exposure) {
        ImageManager->SetEnabled(false);
        ImageManager->SetEnabled(true);
        auto device = MakeDevice(Site, path);
        device->Effects.ExposureSeconds = exposure;
        device->Start();
        const auto frames = Run(0.8);
        device->Stop();
        const auto found = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return !f.Added.empty(); });
        return found == frames.end() ? -1 : static_cast<int>(found - frames.begin());
    };
    // The frame as the device renders it at `time`, after one at 0 s.
    const auto frameAt = [&](float exposure, double time) {
        auto device = MakeDevice(Site, path);
        device->Effects.ExposureSeconds = exposure;
        device->Step(0.0);
        device->Step(time);
        return device->LatestImage()->Planes[0].Data;
    };
    const int sharp = firstFound(0.0f);
    const int smeared = firstFound(1.0f / 30.0f);
    ASSERT_GE(sharp, 0);
    EXPECT_LT(sharp, 4) << "found while still turning";
    EXPECT_GE(smeared, 4) << "found only once the turn ends at 0.5 s";
    EXPECT_NE(frameAt(1.0f / 30.0f, 0.3), frameAt(0.0f, 0.3)) << "smeared while turning";
    EXPECT_EQ(frameAt(1.0f / 30.0f, 0.7), frameAt(0.0f, 0.7)) << "sharp once still";
}

TEST_F(Tracking, OneBlurIsJudgedAndDrawnAlikeAtEveryFrameSize)
{
    struct Case {
        // Optical blur, milliradians, and a steady turn across the plaque, degrees a second.
        float Blur;
        float TurnDegPerSecond;
        bool Found;
    };
    // Found up to 1.5 mrad; a turn at 1/30 s smears by its way over the shutter time.
    const Case cases[] = { { 1.4f, 0.0f, true }, { 1.7f, 0.0f, false }, { 0.0f, 4.0f, true }, { 0.0f, 20.0f, false } };
    for (const Platform::CameraConfiguration size : { Platform::CameraConfiguration { 640, 480 }, Platform::CameraConfiguration { 1280, 960 } }) {
        for (const Case c : cases) {
            SCOPED_TRACE(testing::Message() << size.Width << " px, blur " << c.Blur << ", turning " << c.TurnDegPerSecond << " degrees a second");
            ImageManager->SetEnabled(false);
            ImageManager->SetEnabled(true);
            CameraPath path;
            // Turning already as the first shutter opens, through straight on at 0.2 s.
            path.Add(-1.0, Turned(-1.2f * c.TurnDegPerSecond)).Add(1.0, Turned(0.8f * c.TurnDegPerSecond));
            auto device = MakeDevice(Site, path);
            device->Optics.StartConfiguration = size;
            device->Effects.BlurSigma = c.Blur;
            device->Effects.ExposureSeconds = 1.0f / 30.0f;
            device->Start();
            const auto frames = Run(0.5);
            device->Stop();
            EXPECT_EQ(std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return !f.Added.empty(); }), c.Found);
        }
    }

    // The picture loses the same share of its detail to one blur at both sizes: the squared
    // difference of neighbouring cells, blurred against sharp, the frame taken in 320 x 240 cells.
    const auto detail = [&](Platform::CameraConfiguration size, float blur) {
        auto device = MakeDevice(Site, CameraPath::Still(AtOldMill));
        device->Optics.StartConfiguration = size;
        device->Effects.BlurSigma = blur;
        device->Start();
        device->Step(0.0);
        const auto& image = *device->LatestImage();
        EXPECT_EQ(image.Width, size.Width);
        const auto& plane = image.Planes[0];
        const int cell = image.Width / 320;
        std::vector<double> cells(320u * 240u);
        for (int y = 0; y < 240 * cell; ++y) {
            for (int x = 0; x < 320 * cell; ++x) {
                cells[static_cast<std::size_t>(y / cell * 320 + x / cell)] += plane.Data[static_cast<std::size_t>(y * plane.RowStride + x)];
            }
        }
        double sum = 0.0;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            if (i % 320 != 0) {
                const double d = (cells[i] - cells[i - 1]) / (cell * cell);
                sum += d * d;
            }
        }
        return sum;
    };
    for (const float blur : { 1.0f, 3.0f }) {
        double kept[2] {};
        int i = 0;
        for (const Platform::CameraConfiguration size : { Platform::CameraConfiguration { 640, 480 }, Platform::CameraConfiguration { 1280, 960 } }) {
            kept[i++] = detail(size, blur) / detail(size, 0.0f);
        }
        EXPECT_NEAR(kept[1], kept[0], 0.2 * kept[0]) << "blur " << blur;
    }
}

TEST_F(Tracking, TheShutterFollowsThePoseThePhoneHasNotThePathBeneath)
{
    // Held at the plaque for 0.3 s, then swung at 60 degrees a second: once by the path under a
    // phone that a hand holds still, once by a hand read live (as the window's) over a still path.
    const auto swing = [&](double t) { return Turned(static_cast<float>(std::max(0.0, t - 0.3) * 60.0)); };
    CameraPath swungPath;
    swungPath.Add(0.0, swing(0.0)).Add(0.3, swing(0.3)).Add(1.3, swing(1.3));
    for (const bool handSwings : { true, false }) {
        SCOPED_TRACE(handSwings ? "the hand swings" : "the path swings");
        // The frames at 0, 0.1, ..., 0.5 s; the last one's picture and the plaque's last state.
        const auto last = [&](float exposure) {
            ImageManager->SetEnabled(false);
            ImageManager->SetEnabled(true);
            auto device = MakeDevice(Site, handSwings ? CameraPath::Still(AtOldMill) : swungPath);
            Pose hand = AtOldMill;
            device->PoseSource = [&hand](double) { return hand; };
            device->Effects.ExposureSeconds = exposure;
            device->Start();
            std::optional<TrackingState> state;
            auto subscription = ImageManager->OnTrackedImagesChanged.Subscribe([&state](const Platform::TrackedImagesChangedEventArgs& report) {
                for (const auto& image : report.Added.empty() ? report.Updated : report.Added) {
                    state = image->TrackingState;
                }
            });
            for (int i = 0; i <= 5; ++i) {
                hand = handSwings ? swing(0.1 * i) : AtOldMill;
                device->Step(0.1 * i);
            }
            subscription.Unsubscribe();
            return std::pair { device->LatestImage()->Planes[0].Data, state };
        };
        const auto [sharp, sharpState] = last(0.0f);
        const auto [shot, state] = last(1.0f / 30.0f);
        EXPECT_EQ(sharpState, TrackingState::Tracking);
        if (handSwings) {
            EXPECT_NE(shot, sharp) << "smeared as the phone swings";
            EXPECT_EQ(state, TrackingState::Limited) << "too blurred to track";
        } else {
            EXPECT_EQ(shot, sharp) << "sharp in a hand held still";
            EXPECT_EQ(state, TrackingState::Tracking);
        }
    }
}

} // namespace
