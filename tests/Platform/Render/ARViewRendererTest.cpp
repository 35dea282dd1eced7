// The AR view: the camera picture with the placed models over it, lit, with their contact shadows.
#include "Platform/Core/Quat.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Render/Model.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Media/Camera.h"

#include <array>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

using Platform::ARViewRenderer;
using Platform::Mat4;
using Platform::Quat;
using Platform::Vec3;

std::array<int, 4> PixelAt(const Platform::RenderTexture& t, int x, int y)
{
    const auto p = t.Pixels();
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.Width()) + static_cast<std::size_t>(x)) * 4;
    return { p[at], p[at + 1], p[at + 2], p[at + 3] };
}

int Brightness(const std::array<int, 4>& p) { return p[0] + p[1] + p[2]; }

class ARView : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        Holder = Platform::GameObject::Create("Main Camera");
        Camera = Holder->AddComponent<Platform::Camera>();
        // At eye height, looking down at 45 degrees onto the floor, with a 3:4 view.
        Camera->WorldPose = { { 0.0f, 1.0f, 0.0f }, Quat::AngleAxis(45.0f, Vec3::Right()) };
        Camera->ProjectionMatrix = Mat4::Perspective(60.0f, 0.75f, 0.1f, 100.0f);
        // A plain grey floor picture of the same 3:4.
        Picture = Platform::Texture2D::Create(30, 40, Platform::TextureFormat::RGB24);
        for (auto& byte : Picture->Pixels()) {
            byte = 150;
        }
        Renderer->ImageProvider = [this] { return Picture; };
        Camera->Renderer = Renderer;
    }

    void TearDown() override
    {
        Holder->DestroyImmediate();
        LoopFixture::TearDown();
    }

    std::shared_ptr<Platform::RenderTexture> Render(int width, int height)
    {
        auto target = Platform::RenderTexture::Create(width, height);
        Camera->TargetTexture = target;
        Camera->Render();
        return target;
    }

    std::shared_ptr<Platform::GameObject> Holder;
    std::shared_ptr<Platform::Camera> Camera;
    std::shared_ptr<ARViewRenderer> Renderer { std::make_shared<ARViewRenderer>() };
    std::shared_ptr<Platform::Texture2D> Picture;
};

TEST_F(ARView, ThePlacedModelStandsOnThePictureWithASoftShadowAroundIt)
{
    const auto mill = Platform::Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / "OldMill.gltf");
    const auto empty = Render(300, 400);
    EXPECT_EQ(PixelAt(*empty, 150, 200), (std::array<int, 4> { 150, 150, 150, 255 })) << "only the picture";

    // On the floor one metre ahead, where the view's centre meets it, its front to the camera.
    Renderer->ModelProvider = [&] { return std::vector { ARViewRenderer::PlacedModel { Mat4::TRS({ 0, 0, 1 }, Quat::Identity(), Vec3::One()), mill } }; };
    const auto placed = Render(300, 400);
    const auto centre = PixelAt(*placed, 150, 200);
    EXPECT_GT(centre[0] - centre[2], 40) << "the mill's warm stone at the view's centre";
    EXPECT_EQ(PixelAt(*placed, 150, 10), (std::array<int, 4> { 150, 150, 150, 255 })) << "the picture far from it is untouched";
    // Around the mill's foot the floor's grey is darker, fading out with the distance.
    int darkest = 255 * 3;
    int darkened = 0;
    for (int y = 200; y < 300; ++y) {
        for (int x = 80; x < 220; ++x) {
            const auto p = PixelAt(*placed, x, y);
            if (p[0] == p[1] && p[1] == p[2]) {
                darkened += Brightness(p) < 440;
                darkest = std::min(darkest, Brightness(p));
            }
        }
    }
    EXPECT_LT(darkest, 380) << "a shadow on the floor";
    EXPECT_GT(darkened, 200);
    EXPECT_EQ(Brightness(PixelAt(*placed, 150, 330)), 450) << "and none further away";

    // Twice the scale: bigger on the screen.
    Renderer->ModelProvider = [&] { return std::vector { ARViewRenderer::PlacedModel { Mat4::TRS({ 0, 0, 1 }, Quat::Identity(), Vec3 { 2, 2, 2 }), mill } }; };
    const auto bigger = Render(300, 400);
    int coveredSmall = 0, coveredBig = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 300; ++x) {
            const auto s = PixelAt(*placed, x, y);
            const auto b = PixelAt(*bigger, x, y);
            coveredSmall += s[0] != s[2];
            coveredBig += b[0] != b[2];
        }
    }
    EXPECT_GT(coveredBig, coveredSmall * 3);
}

TEST_F(ARView, AWiderTargetCropsThePictureAndTheModelStaysOnTheSameSpotOfIt)
{
    const auto mill = Platform::Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / "OldMill.gltf");
    Renderer->ModelProvider = [&] { return std::vector { ARViewRenderer::PlacedModel { Mat4::TRS({ 0, 0, 1 }, Quat::Identity(), Vec3::One()), mill } }; };
    // The screenshot's tall target shows the 3:4 picture cropped at the sides: the model at the
    // picture's centre is still at the target's centre, and as tall (the heights match).
    const auto view = Render(300, 400);
    const auto tall = Render(270, 585);
    const auto rows = [](const Platform::RenderTexture& t) {
        int top = -1, bottom = -1;
        for (int y = 0; y < t.Height(); ++y) {
            const auto p = PixelAt(t, t.Width() / 2, y);
            if (p[0] - p[2] > 20) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return std::pair { top, bottom };
    };
    const auto [viewTop, viewBottom] = rows(*view);
    const auto [tallTop, tallBottom] = rows(*tall);
    ASSERT_GE(viewTop, 0);
    ASSERT_GE(tallTop, 0);
    const float viewSpan = static_cast<float>(viewBottom - viewTop) / 400.0f;
    const float tallSpan = static_cast<float>(tallBottom - tallTop) / 585.0f;
    EXPECT_NEAR((tallTop + tallBottom) / 2.0f / 585.0f, (viewTop + viewBottom) / 2.0f / 400.0f, 0.02f);
    EXPECT_NEAR(tallSpan / viewSpan, 1.0f, 0.1f);
}

TEST_F(ARView, OnlyWhatTheModelsReachOfTheViewIsDrawnAndAllOfIt)
{
    const auto mill = Platform::Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / "OldMill.gltf");
    const auto place = [&](std::vector<Mat4> transforms) {
        Renderer->ModelProvider = [=] {
            std::vector<ARViewRenderer::PlacedModel> placed;
            for (const Mat4& transform : transforms) {
                placed.push_back({ transform, mill });
            }
            return placed;
        };
        return Render(300, 400);
    };
    const auto changed = [](const Platform::RenderTexture& t) {
        int count = 0;
        for (int y = 0; y < t.Height(); ++y) {
            for (int x = 0; x < t.Width(); ++x) {
                count += PixelAt(t, x, y) != std::array<int, 4> { 150, 150, 150, 255 };
            }
        }
        return count;
    };
    EXPECT_EQ(changed(*place({ Mat4::TRS({ 0, 0, -3 }, Quat::Identity(), Vec3::One()) })), 0) << "behind the eye";
    EXPECT_EQ(changed(*place({ Mat4::TRS({ 30, 0, 1 }, Quat::Identity(), Vec3::One()) })), 0) << "far to the side";

    // The mill alone, and with a second one far to its left that widens the part of the view
    // drawn: the same mill, shadow and edges, so the part drawn alone held all of it.
    const Mat4 centre = Mat4::TRS({ 0, 0, 1 }, Quat::Identity(), Vec3::One());
    const auto alone = place({ centre });
    const auto widened = place({ centre, Mat4::TRS({ -0.55f, 0, 1.4f }, Quat::Identity(), Vec3 { 0.4f, 0.4f, 0.4f }) });
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 110; x < 300; ++x) {
            const auto a = PixelAt(*alone, x, y);
            const auto b = PixelAt(*widened, x, y);
            differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
        }
    }
    EXPECT_EQ(differing, 0);

    // Stretched from behind the eye to far ahead, under it: what lies behind projects nowhere, and
    // the part ahead reaches the bottom of the view.
    const auto beam = place({ Mat4::TRS({ 0, 0, 0 }, Quat::Identity(), Vec3 { 1, 1, 40 }) });
    int bottomCovered = 0;
    for (int x = 0; x < 300; ++x) {
        bottomCovered += PixelAt(*beam, x, 399) != std::array<int, 4> { 150, 150, 150, 255 };
    }
    EXPECT_GT(bottomCovered, 20);
}

// Straight into the screen's words, 0xFFRRGGBB: the same view as the RGBA target's, the picture,
// the model laid over it and the plain fill without a picture.
TEST_F(ARView, TheScreensWordsShowWhatTheTargetShows)
{
    const auto mill = Platform::Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / "OldMill.gltf");
    // Red and blue apart in every pixel, so that a swap shows.
    for (std::size_t k = 0; k < Picture->Pixels().size(); k += 3) {
        Picture->Pixels()[k] = static_cast<std::uint8_t>(200 - k % 50);
        Picture->Pixels()[k + 1] = static_cast<std::uint8_t>(k % 97);
        Picture->Pixels()[k + 2] = static_cast<std::uint8_t>(20 + k % 13);
    }
    for (const bool picture : { true, false }) {
        SCOPED_TRACE(picture ? "a picture" : "no picture");
        if (!picture) {
            Renderer->ImageProvider = [] { return std::shared_ptr<Platform::Texture2D> {}; };
        }
        Renderer->ModelProvider = nullptr;
        const auto bare = Render(90, 120);
        Renderer->ModelProvider = [&] { return std::vector { ARViewRenderer::PlacedModel { Mat4::TRS({ 0, 0, 1 }, Quat::Identity(), Vec3::One()), mill } }; };
        const auto target = Render(90, 120);
        std::vector<std::uint32_t> words(90 * 120);
        ASSERT_TRUE(Renderer->RenderScreen(*Camera, words, 90, 120));
        int modelled = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 90; ++x) {
                const auto p = PixelAt(*target, x, y);
                const std::uint32_t word = words[static_cast<std::size_t>(y * 90 + x)];
                ASSERT_EQ(word, 0xFF000000u | static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2])) << x << ", " << y;
                modelled += p != PixelAt(*bare, x, y);
            }
        }
        EXPECT_GT(modelled, 0) << "the model is in the view";
    }
    std::vector<std::uint32_t> small(10);
    EXPECT_FALSE(Renderer->RenderScreen(*Camera, small, 90, 120)) << "words too few for the size";
}

} // namespace
