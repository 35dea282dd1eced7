// The site in colour and the luma plane the scanner reads from it.
#include "Platform/Simulator/SimulatorScene.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::CameraPath;
using Platform::SitePlaque;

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

} // namespace
