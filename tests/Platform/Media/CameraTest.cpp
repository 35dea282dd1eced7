/*
 * Checks which camera counts as the main one and when a camera draws. Cameras are components on
 * objects of their own, so switching off or destroying the holder takes them out of the search.
 * Drawing needs both a renderer and a target texture, which the tests add and remove one at a
 * time.
 */
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/ICameraRenderer.h"
#include "Platform/Media/RenderTexture.h"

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
        // Rows follow each other without padding, four bytes a pixel. In a 6 x 4 target the pixel
        // (5, 3) starts at (3 * 6 + 5) * 4 = 92, the last four of 96 bytes.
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
    // The first camera still exists but is inactive, so with the second destroyed no main camera
    // is left.
    second->Holder()->DestroyImmediate();
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Paints its target one colour and counts its renders.
class CountingRenderer final : public ICameraRenderer {
public:
    void Render(const Camera& camera, RenderTexture& target) override
    {
        ++Renders;
        // Kept only to compare addresses.
        Seen = &camera;
        for (auto& byte : target.Pixels()) {
            byte = 90;
        }
    }
    int Renders { 0 };
    const Camera* Seen { nullptr };
};

TEST_F(CameraTest, RendersThroughItsRendererIntoItsTargetAndNothingWithoutEither)
{
    const auto camera = MakeCamera("Main Camera", true);
    auto target = RenderTexture::Create(6, 4);
    camera->TargetTexture = target;
    EXPECT_EQ(camera->Renderer, nullptr);
    camera->Render();
    // The last pixel is read because it would show whether a renderer had covered the whole
    // target.
    EXPECT_EQ(PixelAt(*target, 5, 3), (std::array<std::uint8_t, 4> { 0, 0, 0, 0 })) << "no renderer draws nothing";

    const auto renderer = std::make_shared<CountingRenderer>();
    camera->Renderer = renderer;
    camera->TargetTexture = nullptr;
    camera->Render();
    EXPECT_EQ(renderer->Renders, 0) << "no target";
    camera->TargetTexture = target;
    camera->Render();
    EXPECT_EQ(renderer->Renders, 1);
    EXPECT_EQ(renderer->Seen, camera.get());
    EXPECT_EQ(PixelAt(*target, 5, 3), (std::array<std::uint8_t, 4> { 90, 90, 90, 90 }));
}

} // namespace
