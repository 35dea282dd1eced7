#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/CameraViewRenderer.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace Platform;

class CameraTest : public Testing::LoopFixture {
protected:
    std::shared_ptr<Camera> MakeCamera(const char* name, bool main)
    {
        auto camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->IsMain = main;
        return camera;
    }

    static std::array<std::uint8_t, 4> PixelAt(const RenderTexture& target, int x, int y)
    {
        const auto at = static_cast<std::size_t>((y * target.Width() + x) * 4);
        const auto p = target.Pixels();
        return { p[at], p[at + 1], p[at + 2], p[at + 3] };
    }
};

TEST_F(CameraTest, MainIsTheFirstLiveActiveCameraMarkedMain)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera("Overlay Camera", false);
    const auto first = MakeCamera("Main Camera", true);
    const auto second = MakeCamera("Other Main Camera", true);
    EXPECT_EQ(Camera::Main(), first);
    first->Holder()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->Holder()->DestroyImmediate();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RendersAPlainFillWithoutAPictureAndNothingWithoutATarget)
{
    const auto camera = MakeCamera("Main Camera", true);
    camera->Render();

    auto target = RenderTexture::Create(6, 4);
    camera->TargetTexture = target;
    camera->Render();
    const auto& renderer = static_cast<const CameraViewRenderer&>(*camera->Renderer);
    const std::array<std::uint8_t, 4> fill { renderer.FillRed, renderer.FillGreen, renderer.FillBlue, 255 };
    EXPECT_EQ(PixelAt(*target, 0, 0), fill);
    EXPECT_EQ(PixelAt(*target, 5, 3), fill);
}

TEST_F(CameraTest, ThePictureCoversTheTargetUprightAndAPlacedObjectIsDrawnAtItsPose)
{
    const auto camera = MakeCamera("Main Camera", true);
    auto renderer = std::make_shared<CameraViewRenderer>();
    // 2 x 2: red above, blue below.
    auto picture = Texture2D::Create(2, 2, TextureFormat::RGB24);
    const std::uint8_t rgb[] = { 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255 };
    ASSERT_TRUE(picture->LoadRawData(rgb));
    renderer->ImageProvider = [picture] { return picture; };
    camera->Renderer = renderer;
    auto target = RenderTexture::Create(40, 80);
    camera->TargetTexture = target;
    camera->Render();
    EXPECT_EQ(PixelAt(*target, 20, 5), (std::array<std::uint8_t, 4> { 255, 0, 0, 255 }));
    EXPECT_EQ(PixelAt(*target, 20, 75), (std::array<std::uint8_t, 4> { 0, 0, 255, 255 }));

    // One metre ahead of the camera: drawn over the centre, and nowhere near the top and bottom.
    // The big one behind the camera is not drawn.
    renderer->ShapeProvider = [] {
        return std::vector {
            CameraViewRenderer::PlacedShape { Pose { Vec3 { 0, 0, 1 }, Quat {} }, 0.2f },
            CameraViewRenderer::PlacedShape { Pose { Vec3 { 0, 0, -1 }, Quat {} }, 50.0f },
        };
    };
    camera->Render();
    const auto centre = PixelAt(*target, 20, 40);
    EXPECT_GT(centre[1], 40) << "the shade is warm, neither the red nor the blue of the picture";
    EXPECT_EQ(PixelAt(*target, 20, 5), (std::array<std::uint8_t, 4> { 255, 0, 0, 255 }));
    EXPECT_EQ(PixelAt(*target, 20, 75), (std::array<std::uint8_t, 4> { 0, 0, 255, 255 }));
}

} // namespace
