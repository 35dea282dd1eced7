#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Media/ICameraRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Texture2D;

// The camera's view of the AR scene: the camera picture filling the target (scaled to cover it,
// centred), and each placed object drawn at its pose as a shaded ball. Without a picture the
// background is a plain fill. Whoever provides the AR view fills the two providers.
class CameraViewRenderer final : public ICameraRenderer {
public:
    // A placed object: where it stands and how big it is, in metres.
    struct PlacedShape {
        Pose WorldPose {};
        float Size { 0.2f };
    };

    // The camera picture (RGB24 or RGBA32, rows top-down); none while there is none.
    std::function<std::shared_ptr<const Texture2D>()> ImageProvider;
    std::function<std::vector<PlacedShape>()> ShapeProvider;
    // The background without a picture.
    std::uint8_t FillRed { 40 };
    std::uint8_t FillGreen { 44 };
    std::uint8_t FillBlue { 52 };

    void Render(const Camera& camera, RenderTexture& target) override;
};

} // namespace Platform
