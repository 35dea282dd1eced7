#pragma once

#include "Platform/AR/CameraImageBuffer.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/Core/Pose.h"
#include "Platform/Simulator/RenderEffects.h"
#include "Platform/Simulator/SensorEffects.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Platform {

class SimulatedCamera;
class SiteRenderer;
struct Site;

// Renders what the simulated camera sees: the site in colour, and from it the luma plane the
// scanner reads, the BT.601 luma of that colour frame with the sensor's lighting, blur and noise
// applied after. Keeps its buffers between frames; one renderer per device, main thread.
class LumaRenderer {
public:
    // The seed chooses the scenery's patterns.
    explicit LumaRenderer(std::uint64_t seed);
    ~LumaRenderer();
    LumaRenderer(const LumaRenderer&) = delete;
    LumaRenderer& operator=(const LumaRenderer&) = delete;

    // Fills `out` with one plane of the intrinsics' size, rows padded by the camera's RowPadding.
    // `frameSeed` draws the frame's noise and flicker. The site is drawn again only when the view of
    // it changed since the last frame.
    void Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose,
        const RenderEffects& effects, std::uint64_t frameSeed, CameraImageBuffer& out);

    // The last frame's colour, before the sensor's effects: RGBA rows top-down in the image's
    // orientation, ColourWidth() x ColourHeight(); empty before the first frame.
    std::span<const std::uint8_t> Colour() const { return _colour; }
    int ColourWidth() const { return _colourWidth; }
    int ColourHeight() const { return _colourHeight; }

private:
    std::unique_ptr<SiteRenderer> _site;
    std::vector<std::uint8_t> _colour;
    int _colourWidth { 0 };
    int _colourHeight { 0 };
    std::vector<float> _radiance;
    SensorEffects _effects;
};

} // namespace Platform
