// The site in colour and the luma plane the scanner reads from it; a view that did not change is
// not drawn again.
#include "Platform/Render/SiteRenderer.h"
#include "Platform/Simulator/SimulatorScene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::CameraPath;
using Platform::SitePlaque;
using Platform::Vec3;

class SiteInColour : public Testing::SimulatorScene {
protected:
    // A view along the wall from a visitor's eye, so that paving, walls, plaques and sky are all in it.
    std::shared_ptr<Platform::SimulatedDevice> Start(Platform::RenderEffects effects, int width = 1280, int height = 960)
    {
        const SitePlaque plaque = AuthoredSite().Plaques[0];
        auto device = MakeDevice(AuthoredSite(), CameraPath::Still(CameraPath::LookAt(plaque, 2.2f, 25.0f, 8.0f)));
        device->Effects = effects;
        device->Optics.StartConfiguration = { width, height };
        device->Start();
        StepAfter(FrameSeconds);
        return device;
    }
};

TEST_F(SiteInColour, TheLumaPlaneIsTheBt601LumaOfTheColourFrameBeforeTheEffects)
{
    const auto device = Start({});
    const auto& image = *device->LatestImage();
    const auto colour = device->ColourFrame();
    ASSERT_EQ(colour.size(), static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4);
    const auto& plane = image.Planes.at(0);
    int mismatches = 0;
    int saturated = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint8_t* p = colour.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) * 4;
            const int luma = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
            mismatches += plane.Data[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.RowStride) + static_cast<std::size_t>(x)] != luma;
            saturated += p[0] != p[1] || p[1] != p[2];
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(saturated, image.Width * image.Height / 2) << "most of the frame is in colour, not grey";
}

// Everything the frame is drawn from is part of the view: a change to any of it draws anew, and
// shows in the pixels.
TEST_F(SiteInColour, AChangeToAnythingTheFrameIsDrawnFromDrawsItAgain)
{
    struct View {
        Platform::Site Site;
        Platform::SimulatedCamera Camera;
        Platform::CameraIntrinsics Intrinsics;
        Platform::Pose Pose;
    };
    struct Case {
        std::string Name;
        std::function<void(View&)> Change;
    };
    const Platform::Site site = AuthoredSite();
    // Set member by member: an optimised GCC takes the braced camera for one left uninitialised.
    View original;
    original.Site = site;
    original.Pose = CameraPath::LookAt(site.Plaques[0], 2.2f, 25.0f, 8.0f);
    original.Intrinsics = original.Camera.IntrinsicsFor({ 320, 240 });
    const std::vector<Case> cases {
        { "the phone moves", [](View& v) { v.Pose.Position.x += 0.05f; } },
        { "the phone turns", [](View& v) { v.Pose.Rotation = Platform::Quat::AngleAxis(2.0f, Vec3::Up()) * v.Pose.Rotation; } },
        { "a plaque moves", [](View& v) { v.Site.Plaques[0].Pose.Position.y += 0.1f; } },
        { "a plaque grows", [](View& v) { v.Site.Plaques[0].Size.x *= 1.5f; } },
        { "a plaque shows another face", [](View& v) { v.Site.Plaques[0].Face = v.Site.Plaques[1].Face; } },
        { "a plaque is taken away", [](View& v) { v.Site.Plaques.erase(v.Site.Plaques.begin()); } },
        { "the floor is lower", [](View& v) { v.Site.Floor.Height -= 0.3f; } },
        { "the screen is turned", [](View& v) { v.Camera.Orientation = Platform::ScreenOrientation::LandscapeLeft; } },
        { "the optics zoom", [](View& v) { v.Intrinsics.FocalLength = v.Intrinsics.FocalLength * 1.2f; } },
    };
    Platform::SiteRenderer renderer(7);
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        View changed = original;
        c.Change(changed);
        renderer.Render(original.Site, original.Camera, original.Intrinsics, original.Pose, before);
        EXPECT_TRUE(renderer.Shows(original.Site, original.Camera, original.Intrinsics, original.Pose));
        EXPECT_FALSE(renderer.Shows(changed.Site, changed.Camera, changed.Intrinsics, changed.Pose));
        renderer.Render(changed.Site, changed.Camera, changed.Intrinsics, changed.Pose, after);
        EXPECT_TRUE(renderer.Shows(changed.Site, changed.Camera, changed.Intrinsics, changed.Pose));
        EXPECT_NE(before, after) << "the change shows";
    }
}

// Held still, the phone's frames keep the site as it was drawn and each has noise of its own; a
// change to the site shows on the next frame.
TEST_F(SiteInColour, AStillPhoneKeepsItsDrawnSiteUnderEachFramesNoiseUntilTheSiteChanges)
{
    Platform::RenderEffects noisy;
    noisy.NoiseSigma = 4.0f;
    const auto device = Start(noisy, 640, 480);
    const std::vector<std::uint8_t> colour(device->ColourFrame().begin(), device->ColourFrame().end());
    const auto luma = device->LatestImage()->Planes.at(0).Data;
    StepAfter(FrameSeconds);
    EXPECT_TRUE(std::equal(colour.begin(), colour.end(), device->ColourFrame().begin(), device->ColourFrame().end()));
    EXPECT_NE(device->LatestImage()->Planes.at(0).Data, luma) << "the noise is the frame's own";

    // The same view drawn afresh by another device is the same picture.
    auto fresh = Platform::SimulatedDevice::Create(device->World(), CameraPath::Still(device->CameraPose()), 7);
    fresh->Effects = noisy;
    fresh->Optics.StartConfiguration = { 640, 480 };
    fresh->Start();
    StepAfter(FrameSeconds);
    EXPECT_TRUE(std::equal(colour.begin(), colour.end(), fresh->ColourFrame().begin(), fresh->ColourFrame().end()));

    device->World().Plaques[0].Pose.Position.x += 0.2f;
    StepAfter(FrameSeconds);
    EXPECT_FALSE(std::equal(colour.begin(), colour.end(), device->ColourFrame().begin(), device->ColourFrame().end())) << "the plaque moved";
}

} // namespace
