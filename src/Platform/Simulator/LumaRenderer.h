#pragma once

#include "Platform/AR/CameraImageBuffer.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/Core/Pose.h"
#include "Platform/Simulator/RenderEffects.h"

#include <cstdint>
#include <vector>

namespace Platform {

class SimulatedCamera;
struct Site;

// Renders the luma plane that the simulated camera sees: every pixel's ray is cast onto the plaques'
// planes and the floor, the plaque faces sampled bilinearly, and a seeded texture fills the rest of
// the world. Keeps its scratch buffers between frames; one renderer per device, main thread.
class LumaRenderer {
public:
    // The seed chooses the world's background texture.
    explicit LumaRenderer(std::uint64_t seed);

    // Fills `out` with one plane of the intrinsics' size, rows padded by the camera's RowPadding.
    // `frameSeed` draws the frame's noise and flicker.
    void Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose,
        const RenderEffects& effects, std::uint64_t frameSeed, CameraImageBuffer& out);

private:
    float Background(float s, float t) const;
    void Blur(int width, int height, float sigma);

    std::vector<float> _background;
    std::vector<float> _radiance;
    std::vector<float> _depth;
    std::vector<float> _blurred;
};

} // namespace Platform
