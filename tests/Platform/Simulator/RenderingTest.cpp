// What the simulated camera renders: where the plaque lands, row padding, the seed, configurations,
// and nothing while AR is off.
#include "OCR/PlaqueProjection.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/CpuImage.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/Simulator/SimulatorScene.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Quat.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Render/Model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::PlaqueProjection;
using Platform::CameraConfiguration;
using Platform::CameraIntrinsics;
using Platform::CameraPath;
using Platform::Mat4;
using Platform::PlaqueFace;
using Platform::Pose;
using Platform::Quat;
using Platform::ScreenOrientation;
using Platform::SitePlaque;
using Platform::Vec2;
using Platform::Vec3;
using Quad = std::array<Vec2, 4>;

// Steps a simulated AR device frame by frame and checks its pixels against positions computed
// apart from the renderer. The parameterised test projects a plaque's corners through the device's
// intrinsics, display matrix and camera, compares the image with that quad, then warps it back to
// see which way up it is. The other tests compare whole frames across seeds, row paddings and
// configurations, and watch what the view, camera and planes report as parts are switched on and
// off. They share the fixture's managers, which a device is bound to when it is made, and the
// global AR session switch. A picture exists only after a step has followed Start.
std::uint8_t At(const Platform::CameraImageBuffer& image, int x, int y)
{
    const auto& plane = image.Planes.at(0);
    // Rows are RowStride bytes apart, not Width: with 640 pixels and 64 bytes of padding, pixel
    // (3, 2) is at 2 * 704 + 3 = 1411. Adding x alone relies on a pixel stride of 1.
    return plane.Data.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.RowStride) + static_cast<std::size_t>(x));
}

// White with a black square near the top-left corner, so that a turned or mirrored face shows.
std::shared_ptr<const PlaqueFace> MarkedFace()
{
    constexpr int W = 300, H = 200;
    std::vector<std::uint8_t> pixels(W * H, 255);
    // The mark covers 10 to 30 percent of the face both ways, here columns 30 to 89 and rows 20 to
    // 59. The boxes and pixel offsets the tests probe follow from these fractions, so they must
    // change together.
    for (int y = H / 10; y < 3 * H / 10; ++y) {
        for (int x = W / 10; x < 3 * W / 10; ++x) {
            pixels[static_cast<std::size_t>(y * W + x)] = 0;
        }
    }
    return PlaqueFace::FromGray(W, H, std::move(pixels));
}

// Inside is positive: the quad runs clockwise on the y-down image.
float InsideDistance(const Quad& q, Vec2 p)
{
    float inside = 1e9f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = q[i];
        const Vec2 e = q[(i + 1) % 4] - a;
        const Vec2 d = p - a;
        // The cross product over the edge's length is the signed distance to that edge's line, and
        // the smallest of the four decides. In a square of side 10 from the origin, the point (3,
        // 2) gets 2, 7, 8 and 3, so the result is 2. This holds for convex quads only.
        inside = std::min(inside, (e.x * d.y - e.y * d.x) / e.Length());
    }
    return inside;
}

float MeanOf(const std::vector<std::uint8_t>& img, int w, int h, float u0, float v0, float u1, float v1)
{
    double sum = 0.0;
    int n = 0;
    // The box is half open and its bounds are cut down to whole pixels. One too small to hold a
    // pixel would give 0 / 0, and that NaN fails both the less-than and the greater-than checks.
    for (int y = static_cast<int>(v0 * h); y < static_cast<int>(v1 * h); ++y) {
        for (int x = static_cast<int>(u0 * w); x < static_cast<int>(u1 * w); ++x) {
            sum += img[static_cast<std::size_t>(y * w + x)];
            ++n;
        }
    }
    return static_cast<float>(sum / n);
}

// One camera view of the plaque. The cases fill it by position, so the order of the fields
// matters; distance is in metres and the three angles are in degrees.
struct ViewCase {
    const char* Name;
    ScreenOrientation Orientation;
    CameraConfiguration Configuration;
    float Distance;
    float Angle;
    float Elevation;
    float Roll;
};

// WithParamInterface adds the parameter alone. The scene is already a googletest fixture, and
// TestWithParam would bring in a second Test base.
class Rendering : public Testing::SimulatorScene, public testing::WithParamInterface<ViewCase> { };

// The capture projects the tracked plaque's corners from what the device hands out (intrinsics,
// display matrix, AR camera); the rendered plaque must lie exactly inside that quad, upright.
TEST_P(Rendering, ThePlaqueLandsWhereTheCaptureProjectsItsCorners)
{
    const ViewCase& c = GetParam();
    Platform::Site site;
    SitePlaque plaque { "Old Mill", MarkedFace(), { 0.6f, 0.4f }, SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, { 0.0f, 0.0f, -1.0f }), {} };
    // A black wall just behind it, so that its edges are sharp against something known.
    SitePlaque backdrop { "Backdrop", PlaqueFace::FromGray(16, 16, std::vector<std::uint8_t>(256, 0)), { 3.0f, 3.0f }, plaque.Pose, {} };
    // Up() points out of the face, so this moves the wall 3 cm behind it instead of leaving both
    // in one plane. At 3 m square it reaches at least 1.2 m past the plaque on each side, which
    // keeps black around the quad even in slanted views.
    backdrop.Pose.Position = plaque.Pose.Position - plaque.Pose.Up() * 0.03f;
    site.Plaques = { plaque, backdrop };
    Pose camera = CameraPath::LookAt(plaque, c.Distance, c.Angle, c.Elevation);
    // Multiplied on the right, the roll turns the camera about its own viewing axis, so the
    // position and aim from LookAt stay as they were.
    camera.Rotation = camera.Rotation * Quat::AngleAxis(c.Roll, Vec3::Forward());
    auto device = MakeDevice(site, CameraPath::Still(camera));
    device->Optics.Orientation = c.Orientation;
    // Subscribed before the first step, since the display matrix arrives only with a camera frame
    // and the projection below needs it.
    WatchFrames();
    device->Start();
    std::string error;
    // Chosen before the step, so that the single frame this test reads already has the case's
    // size.
    ASSERT_TRUE(CameraManager->TrySetCurrentConfiguration(c.Configuration, error)) << error;
    StepAfter(FrameSeconds);

    CameraIntrinsics intr;
    ASSERT_TRUE(CameraManager->TryGetIntrinsics(intr));
    ASSERT_TRUE(DisplayMatrix);
    const auto image = device->LatestImage();
    ASSERT_EQ(image->Width, c.Configuration.Width);
    ASSERT_EQ(image->Height, c.Configuration.Height);

    // Both of the capture's projection paths, with its default settings.
    const bool rowVector = PlaqueProjection::DetectRowVector(*DisplayMatrix);
    std::array<Vec3, 4> world;
    PlaqueProjection::GetWorldCorners(plaque.Pose.LocalToWorld(), plaque.Size, { 0.0f, 0.0f, 1.0f, 1.0f }, world);
    const auto arCamera = CameraManager->Camera();
    Quad quad;
    // This path goes straight from world to image with a pinhole built from the intrinsics; the
    // next goes through viewport points and the display matrix. Their agreement to 0.05 px lets
    // one quad stand for both.
    ASSERT_TRUE(PlaqueProjection::TryProjectPinhole(arCamera->WorldToCamera(), PlaqueProjection::BuildPinhole(intr, *DisplayMatrix, rowVector, false), world, quad));
    Quad viaViewport;
    ASSERT_TRUE(PlaqueProjection::TryProjectToImage([&](const Vec3& p) { return arCamera->WorldToViewportPoint(p); }, *DisplayMatrix, rowVector,
        false, intr.Width, intr.Height, world, viaViewport));
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(viaViewport[k].x, quad[k].x, 0.05f) << k;
        EXPECT_NEAR(viaViewport[k].y, quad[k].y, 0.05f) << k;
    }
    // InsideDistance takes its sign from this winding. A quad running the other way would turn
    // inside and outside round, so this has to hold before the pixels are judged.
    ASSERT_TRUE(PlaqueProjection::HasExpectedWinding(quad));
    ASSERT_TRUE(PlaqueProjection::IsInside(quad, intr.Width, intr.Height, 4.0f));

    // Every pixel a pixel or more inside the quad is the face's white, every one a pixel or more outside the wall's black.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2 p : quad) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int checked = 0, wrong = 0;
    // The quad's bounding box is widened by 6 px to take in the whole 5 px band outside its edges,
    // and clipped to the image.
    for (int y = std::max(0, static_cast<int>(minY) - 6); y < std::min(intr.Height, static_cast<int>(maxY) + 6); ++y) {
        for (int x = std::max(0, static_cast<int>(minX) - 6); x < std::min(intr.Width, static_cast<int>(maxX) + 6); ++x) {
            // A pixel is judged at its centre, half a pixel on from its indices.
            const float d = InsideDistance(quad, { x + 0.5f, y + 0.5f });
            const std::uint8_t level = At(*image, x, y);
            // Pixels within 1 px of an edge may mix black and white and are left out. Stopping at
            // 5 px keeps the mark out of the inner band: face on at 1 m with a focal length of
            // 1000 px the plaque is 600 by 400 px, so the mark starts 60 and 40 px in.
            if (d > 1.0f && d < 5.0f) {
                ++checked;
                wrong += level < 250;
            } else if (d < -1.0f && d > -5.0f) {
                ++checked;
                wrong += level > 5;
            }
        }
    }
    // Without a minimum count, a scan that reached no pixel would also report none wrong.
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0);

    // Warped back as the OCR job does, the face reads upright: the mark is at the top left.
    const auto [outW, outH] = PlaqueProjection::ChooseOutputSize(quad, 1.5f, 400, 1200, 1.25f, 1200);
    PlaqueProjection::Homography H;
    // The homography leads from the unit square to the quad, so each output pixel can look up its
    // place in the camera image. The corner order decides which way up the result is.
    ASSERT_TRUE(PlaqueProjection::Homography::TrySquareToQuad(quad[0], quad[1], quad[2], quad[3], H));
    std::vector<std::uint8_t> rectified(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
    const auto& plane = image->Planes[0];
    PlaqueProjection::WarpGray(plane.Data, image->Width, image->Height, plane.RowStride, plane.PixelStride, H, rectified, outW, outH);
    // The box stays 3 percent inside the mark on every side, so softened edges do not count. The
    // next two boxes are where the mark would show if the face were mirrored left to right or top
    // to bottom.
    EXPECT_LT(MeanOf(rectified, outW, outH, 0.13f, 0.13f, 0.27f, 0.27f), 30.0f);
    EXPECT_GT(MeanOf(rectified, outW, outH, 0.70f, 0.10f, 0.90f, 0.30f), 225.0f);
    EXPECT_GT(MeanOf(rectified, outW, outH, 0.10f, 0.70f, 0.30f, 0.90f), 225.0f);
    EXPECT_GT(MeanOf(rectified, outW, outH, 0.40f, 0.40f, 0.60f, 0.60f), 225.0f);
}

// The lambda turns Name into part of the test's name, so a new case needs a unique one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Views, Rendering,
    testing::Values(ViewCase { "FaceOn", ScreenOrientation::Portrait, { 1280, 960 }, 1.0f, 0.0f, 0.0f, 0.0f },
        ViewCase { "At50Degrees", ScreenOrientation::Portrait, { 1280, 960 }, 1.0f, 50.0f, 0.0f, 0.0f },
        ViewCase { "FromTheLeftAboveAndRolled", ScreenOrientation::Portrait, { 640, 480 }, 0.8f, -35.0f, 20.0f, 15.0f },
        ViewCase { "Landscape", ScreenOrientation::LandscapeLeft, { 1920, 1440 }, 1.5f, 20.0f, 0.0f, 0.0f }),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.Name); });

class Frames : public Testing::SimulatorScene {
protected:
    void TearDown() override
    {
        // The session switch is static and outlives the test. A failed ASSERT can leave a test
        // while it is off, so it is restored here for the tests that follow.
        Platform::ARSession::SetEnabled(true);
        SimulatorScene::TearDown();
    }

    // A slow pan across the wall, so that every frame differs.
    CameraPath Pan()
    {
        // A copy, because the site is a temporary; a reference to its element would dangle after
        // this line.
        const SitePlaque plaque = AuthoredSite().Plaques[0];
        CameraPath path;
        // Four steps of 1/30 s cover only about the first 0.13 s of this one-second path.
        path.Add(0.0, CameraPath::LookAt(plaque, 1.2f, -10.0f)).Add(1.0, CameraPath::LookAt(plaque, 1.0f, 15.0f));
        return path;
    }

    static Platform::RenderEffects Spoilt()
    {
        Platform::RenderEffects effects;
        effects.BlurSigma = 0.8f;
        effects.NoiseSigma = 4.0f;
        effects.Gain = 0.9f;
        effects.Bias = 6.0f;
        effects.Vignette = 0.3f;
        effects.Flicker = 0.05f;
        return effects;
    }

    // The frames of a fresh device over a few frames of the pan.
    std::vector<std::vector<std::uint8_t>> Visit(std::uint64_t seed, int rowPadding = 64)
    {
        Loop().Reset();
        // New managers and a reset loop keep anything from an earlier visit out of this one. They
        // must be replaced before MakeDevice, which hands the fixture's current managers to the
        // device; a device made earlier is then no longer the one behind CameraManager.
        CameraManager = std::make_shared<Platform::MemoryARCameraManager>();
        ImageManager = std::make_shared<Platform::MemoryARTrackedImageManager>();
        auto device = MakeDevice(AuthoredSite(), Pan(), seed);
        device->Effects = Spoilt();
        device->Optics.RowPadding = rowPadding;
        device->Start();
        std::vector<std::vector<std::uint8_t>> frames;
        for (int i = 0; i < 4; ++i) {
            StepAfter(FrameSeconds);
            // The bytes are copied, padding included, so comparing two visits compares their
            // padding as well.
            frames.push_back(device->LatestImage()->Planes.at(0).Data);
        }
        return frames;
    }
};

TEST_F(Frames, TheSameSeedRepeatsAVisitExactlyAndAnotherSeedDoesNot)
{
    const auto first = Visit(11);
    const auto again = Visit(11);
    const auto other = Visit(12);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i] == again[i]) << "frame " << i;
        EXPECT_FALSE(first[i] == other[i]) << "frame " << i;
    }
    // Shows that the pan really moves; otherwise the repeat could pass on one unchanging picture.
    EXPECT_FALSE(first[0] == first[1]);
}

TEST_F(Frames, RowsArePaddedAndThePaddingChangesNoPixel)
{
    auto device = MakeDevice(AuthoredSite(), Pan());
    device->Start();
    StepAfter(FrameSeconds);
    const auto& image = *device->LatestImage();
    const auto& plane = image.Planes.at(0);
    ASSERT_EQ(image.Width, 640);
    EXPECT_EQ(plane.RowStride, 640 + 64);
    EXPECT_EQ(plane.PixelStride, 1);
    // The last row carries its padding too: 704 * 480 = 337920 bytes.
    EXPECT_EQ(plane.Data.size(), static_cast<std::size_t>(plane.RowStride) * 480u);

    // The CPU image the app acquires is this one.
    Platform::CpuImage cpu;
    ASSERT_TRUE(CameraManager->TryAcquireLatestCpuImage(cpu));
    // Comparing addresses shows that acquiring the image shares the plane and does not copy it.
    // This has to come before Visit, which replaces CameraManager.
    EXPECT_EQ(&cpu.Plane(0), &plane);

    const auto padded = Visit(5, 64);
    const auto packed = Visit(5, 0);
    for (int y = 0; y < 480; ++y) {
        // Only the 640 visible pixels of a row are compared: row 2 starts at 1280 when packed and
        // at 1408 when padded. Since the frames are noisy, the noise must follow the pixel and not
        // its offset in the buffer.
        ASSERT_TRUE(std::equal(packed[0].begin() + y * 640, packed[0].begin() + (y + 1) * 640, padded[0].begin() + y * 704)) << "row " << y;
    }
}

TEST_F(Frames, AConfigurationChangeResizesTheImageAndScalesTheIntrinsics)
{
    const SitePlaque plaque = AuthoredSite().Plaques[0];
    auto device = MakeDevice(AuthoredSite(), CameraPath::Still(CameraPath::LookAt(plaque, 1.0f)));
    device->Start();
    StepAfter(FrameSeconds);
    EXPECT_EQ(CameraManager->TryGetConfigurations(),
        (std::vector<CameraConfiguration> { { 640, 480 }, { 1280, 960 }, { 1920, 1440 } }));
    EXPECT_EQ(CameraManager->CurrentConfiguration(), (CameraConfiguration { 640, 480 }));
    CameraIntrinsics small;
    ASSERT_TRUE(CameraManager->TryGetIntrinsics(small));
    EXPECT_EQ(small.FocalLength, (Vec2 { 500.0f, 500.0f }));
    EXPECT_EQ(small.PrincipalPoint, (Vec2 { 320.0f, 240.0f }));
    const Mat4 projection = CameraManager->Camera()->ProjectionMatrix;
    // Held across the next step, so the small picture can still be read once the large one is the
    // latest.
    const auto smallImage = device->LatestImage();

    std::string error;
    ASSERT_TRUE(CameraManager->TrySetCurrentConfiguration({ 1280, 960 }, error)) << error;
    StepAfter(FrameSeconds);
    CameraIntrinsics large;
    ASSERT_TRUE(CameraManager->TryGetIntrinsics(large));
    // Focal length and principal point double with the width, which keeps the field of view: 320 /
    // 500 and 640 / 1000 are both 0.64.
    EXPECT_EQ(large.FocalLength, (Vec2 { 1000.0f, 1000.0f }));
    EXPECT_EQ(large.PrincipalPoint, (Vec2 { 640.0f, 480.0f }));
    EXPECT_EQ(large.Width, 1280);
    EXPECT_EQ(large.Height, 960);
    const auto largeImage = device->LatestImage();
    EXPECT_EQ(largeImage->Width, 1280);
    EXPECT_EQ(largeImage->Height, 960);
    EXPECT_EQ(largeImage->Planes[0].RowStride, 1280 + 64);
    // The same view, so the same field of view and twice the pixels across the plaque.
    EXPECT_EQ(CameraManager->Camera()->ProjectionMatrix, projection);
    int darkSmall = 0, darkLarge = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            darkSmall += At(*smallImage, x, y) < 60;
        }
    }
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            darkLarge += At(*largeImage, x, y) < 60;
        }
    }
    // Doubling both directions gives four times the dark area, with 5 percent allowed for pixels
    // on edges. If the small image had no dark pixel, the quotient would be infinite or NaN and
    // the check would fail.
    EXPECT_NEAR(static_cast<double>(darkLarge) / darkSmall, 4.0, 0.2);
}

TEST_F(Frames, TheViewShowsThePictureUprightAndThePlacedModels)
{
    Platform::Site site;
    SitePlaque plaque { "Old Mill", MarkedFace(), { 0.6f, 0.4f }, SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, { 0.0f, 0.0f, -1.0f }), {} };
    site.Plaques = { plaque };
    auto device = MakeDevice(site, CameraPath::Still(CameraPath::LookAt(plaque, 1.0f)));
    Platform::ARViewRenderer renderer;
    device->ConnectView(renderer);
    EXPECT_EQ(renderer.ImageProvider(), nullptr) << "no picture before the first frame";
    Platform::PictureCover::View none;
    EXPECT_FALSE(device->ViewPicture(none));
    device->Start();
    StepAfter(FrameSeconds);

    // Portrait: the 640 x 480 image is shown 480 wide and 640 high, the plaque's mark at its top left.
    const auto view = renderer.ImageProvider();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Width(), 480);
    EXPECT_EQ(view->Height(), 640);
    EXPECT_EQ(view->Format(), Platform::TextureFormat::RGB24);
    // Reads the first of three bytes per pixel, which is enough for a grey face; the view's rows
    // have no padding.
    const auto level = [&](int x, int y) { return view->Pixels()[static_cast<std::size_t>((y * 480 + x) * 3)]; };
    // With f = 500 px at 1 m, the mark's centre (0.18 m left of the plaque's centre, 0.12 m above) is
    // 90 px left of the view's centre and 60 px above it.
    EXPECT_LT(level(240 - 90, 320 - 60), 30) << "the mark";
    EXPECT_GT(level(240 + 90, 320 - 60), 225);
    EXPECT_GT(level(240 - 90, 320 + 60), 225);
    // The view read where it lies, in the colour frame, shows the same pixels.
    Platform::PictureCover::View picture;
    ASSERT_TRUE(device->ViewPicture(picture));
    ASSERT_EQ(picture.Width(), 480);
    ASSERT_EQ(picture.Height(), 640);
    int differing = 0;
    for (int j = 0; j < 640; ++j) {
        for (int i = 0; i < 480; ++i) {
            // The offset is the sum of a column part and a row part, counted in pixels of 4 bytes.
            // Two tables can thus describe a turned view without moving any pixel. Only three
            // bytes are compared, as the upright picture has no fourth.
            const std::uint8_t* lies = &picture.Pixels[static_cast<std::size_t>(picture.Columns[static_cast<std::size_t>(i)] + picture.Rows[static_cast<std::size_t>(j)]) * 4];
            const std::uint8_t* upright = &view->Pixels()[static_cast<std::size_t>((j * 480 + i) * 3)];
            differing += !std::equal(upright, upright + 3, lies);
        }
    }
    EXPECT_EQ(differing, 0);

    const auto model = Platform::Model::FromMesh({});
    auto object = Platform::GameObject::Create("Placed");
    object->SetLocalPosition({ 0.0f, 0.0f, 1.0f });
    device->AddPlacedObject(object, model);
    auto models = renderer.ModelProvider();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].LocalToWorld.MultiplyPoint3x4(Vec3::Zero()), (Vec3 { 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ(models[0].Model, model);
    // The test still holds the object here, so the provider has to notice that it was destroyed
    // and cannot wait for its last owner to go.
    object->DestroyImmediate();
    EXPECT_TRUE(renderer.ModelProvider().empty());

    // The renderer keeps its hooks after this. They may not own the device, or the picture would
    // still be there.
    device.reset();
    EXPECT_EQ(renderer.ImageProvider(), nullptr) << "the hooks outlive the device harmlessly";
}

// A phone's camera gives no picture and no frame, and its session finds no plane, until both run.
TEST_F(Frames, NoPictureFrameOrFloorWhileTheSessionOrTheCameraIsOff)
{
    struct Case {
        bool SessionOn;
        bool CameraOn;
    };
    const SitePlaque plaque = AuthoredSite().Plaques[0];
    auto device = MakeDevice(AuthoredSite(), CameraPath::Still(CameraPath::LookAt(plaque, 1.0f)));
    int published = 0;
    const auto frames = CameraManager->OnFrameReceived.Subscribe([&published](const Platform::CameraFrameEventArgs&) { ++published; });
    device->Start();
    const auto floors = [&device] { return device->Planes()->Trackables(); };
    // Each switch is turned off alone and then both, so neither can hide behind the other.
    for (const Case c : { Case { false, true }, Case { true, false }, Case { false, false } }) {
        SCOPED_TRACE(testing::Message() << "session on " << c.SessionOn << ", camera on " << c.CameraOn);
        // Both are on at this point, at first and again after each round, so this step also shows
        // that picture and floor come back.
        StepAfter(FrameSeconds);
        ASSERT_NE(device->ViewImage(), nullptr);
        ASSERT_EQ(floors().size(), 1u) << "the floor is found while both run";
        // Kept so that the plane itself can be asked whether it was destroyed after it has left
        // the list.
        const auto found = floors().front();
        EXPECT_EQ(found->Pose().Position, (Vec3 { 0.0f, 0.0f, 0.0f }));
        EXPECT_EQ(found->Size, (Vec2 { 6.0f, 6.0f }));

        Platform::ARSession::SetEnabled(c.SessionOn);
        CameraManager->SetEnabled(c.CameraOn);
        // Asked before any step: the picture must go at once, not with the next frame.
        EXPECT_EQ(device->ViewImage(), nullptr) << "no picture from the moment it stops";
        published = 0;
        Steps(3, FrameSeconds);
        EXPECT_EQ(device->ViewImage(), nullptr);
        EXPECT_EQ(device->LatestImage(), nullptr);
        Platform::CpuImage image;
        EXPECT_FALSE(CameraManager->TryAcquireLatestCpuImage(image));
        EXPECT_EQ(published, 0) << "no camera frame";
        EXPECT_TRUE(floors().empty()) << "the floor is lost with the session";
        EXPECT_TRUE(found->IsDestroyed());

        Platform::ARSession::SetEnabled(true);
        CameraManager->SetEnabled(true);
    }
    // Back on: the picture, the frame and the floor again on the next frame.
    published = 0;
    StepAfter(FrameSeconds);
    EXPECT_NE(device->ViewImage(), nullptr);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(floors().size(), 1u);
}

TEST_F(Frames, TheFloorIsFoundOnlyWhileThePlaneDetectionIsEnabled)
{
    auto device = MakeDevice(AuthoredSite(), CameraPath::Still(CameraPath::LookAt(AuthoredSite().Plaques[0], 1.0f)));
    // Turned off before Start, so that not even the first frame can find the floor.
    device->Planes()->SetEnabled(false);
    device->Start();
    Steps(2, FrameSeconds);
    EXPECT_TRUE(device->Planes()->Trackables().empty());
    device->Planes()->SetEnabled(true);
    StepAfter(FrameSeconds);
    ASSERT_EQ(device->Planes()->Trackables().size(), 1u) << "found on the first frame it may be";
    const auto floor = device->Planes()->Trackables().front();
    StepAfter(FrameSeconds);
    // Compares pointers, so the second frame must keep the same plane object and not swap in an
    // equal one.
    EXPECT_EQ(device->Planes()->Trackables(), (std::vector { floor })) << "found once";
}

} // namespace
