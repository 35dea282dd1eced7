// The faces are legible: the real OCR engine reads a plaque from a rendered frame, warped and
// preprocessed as the capture does it.
#include "OCR/OcrPreprocess.h"
#include "OCR/PlaqueProjection.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/Simulator/SimulatorScene.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using KelvarraAR::OcrPreprocess;
using KelvarraAR::PlaqueProjection;
using Platform::CameraPath;
using Platform::Vec2;
using Platform::Vec3;
using testing::HasSubstr;

// Name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. Angle is the view angle in degrees, 0 being straight on.
struct ReadingCase {
    const char* Name;
    float Angle;
    Platform::RenderEffects Effects;
};

class Legibility : public Testing::SimulatorScene, public testing::WithParamInterface<ReadingCase> { };

TEST_P(Legibility, TheOcrEngineReadsTheFaceFromAWarpedFrame)
{
    const ReadingCase& c = GetParam();
    Platform::Site site = AuthoredSite();
    // The text expected at the end is this plaque's, so the test depends on its being first in the
    // authored site.
    const Platform::SitePlaque plaque = site.Plaques[0];
    auto device = MakeDevice(site, CameraPath::Still(CameraPath::LookAt(plaque, 1.0f, c.Angle)));
    // Set before Start, so that the one frame this test reads already has them.
    device->Effects = c.Effects;
    WatchFrames();
    device->Start();
    std::string error;
    ASSERT_TRUE(CameraManager->TrySetCurrentConfiguration({ 1280, 960 }, error)) << error;
    StepAfter(FrameSeconds);
    ASSERT_EQ(ImageManager->Trackables().size(), 1u);
    const auto tracked = ImageManager->Trackables()[0];

    // The capture's steps with its default settings, from what the device reported.
    Platform::CameraIntrinsics intr;
    ASSERT_TRUE(CameraManager->TryGetIntrinsics(intr));
    const bool rowVector = PlaqueProjection::DetectRowVector(*DisplayMatrix);
    std::array<Vec3, 4> world;
    // The full unit rectangle takes in the whole face rather than a part of it.
    PlaqueProjection::GetWorldCorners(tracked->Pose.LocalToWorld(), tracked->Reference.Size, { 0.0f, 0.0f, 1.0f, 1.0f }, world);
    std::array<Vec2, 4> quad;
    ASSERT_TRUE(PlaqueProjection::TryProjectPinhole(CameraManager->Camera()->WorldToCamera(),
        PlaqueProjection::BuildPinhole(intr, *DisplayMatrix, rowVector, false), world, quad));
    // The shape comes from the reference's real size, not from the quad: at 50 degrees the face
    // looks only about 0.64 times as wide (cos 50), and the warp has to undo that.
    const auto [outW, outH] = PlaqueProjection::ChooseOutputSize(quad, tracked->Reference.Size.x / tracked->Reference.Size.y, 400, 1200, 1.25f, 1200);
    PlaqueProjection::Homography H;
    // Maps the output's square onto the frame, so each output pixel can look up where it comes
    // from and none is left unfilled.
    ASSERT_TRUE(PlaqueProjection::Homography::TrySquareToQuad(quad[0], quad[1], quad[2], quad[3], H));
    const auto& image = *device->LatestImage();
    const auto& plane = image.Planes[0];
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
    // The strides are passed because a row in the buffer may be longer than the image is wide.
    PlaqueProjection::WarpGray(plane.Data, image.Width, image.Height, plane.RowStride, plane.PixelStride, H, gray, outW, outH);
    const int n = outW * outH;
    OcrPreprocess::StretchContrast(gray, n, 0.02f, 0.98f);
    // The faces are light text on a dark ground; this turns them into dark text on light.
    OcrPreprocess::Invert(gray, n);

    TesseractWrapper tesseract;
    // The language data comes from the packaged folder, so this also fails if the English data is
    // not there.
    const auto folder = (std::filesystem::path(KELVARRA_PACKAGED_DIR) / "tessdata").string() + "/";
    ASSERT_TRUE(tesseract.Init("eng", folder)) << tesseract.GetErrorMessage().value_or("");
    std::optional<std::string> text;
    // A value below any real confidence: if the call leaves it unset, the last check fails.
    float confidence = -1.0f;
    ASSERT_TRUE(tesseract.RecognizeGray(gray, outW, outH, 6, text, confidence));
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("THE OLD MILL"));
    EXPECT_THAT(*text, HasSubstr("BUILT 1862"));
    EXPECT_THAT(*text, HasSubstr("KELVAR STREAM"));
    EXPECT_GT(confidence, 60.0f) << *text;
}

// A mild blur, some noise and darkened corners, shared by two cases so that they differ only in
// angle.
Platform::RenderEffects Camera()
{
    Platform::RenderEffects effects;
    effects.BlurSigma = 0.7f;
    effects.NoiseSigma = 3.0f;
    effects.Vignette = 0.2f;
    return effects;
}

INSTANTIATE_TEST_SUITE_P(Plaques, Legibility,
    testing::Values(ReadingCase { "Clear", 0.0f, {} }, ReadingCase { "ThroughACamera", 0.0f, Camera() },
        ReadingCase { "At50Degrees", 50.0f, Camera() }),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.Name); });

} // namespace
