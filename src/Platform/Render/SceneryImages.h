#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The seeded images the trail is dressed in, each tiling at its edges: RGBA paving slabs, RGBA
// sandstone blocks, and grey cloud noise. The same seed gives the same images.
class SceneryImages {
public:
    // Size x size, three rows of slabs of two heights; one tile is PavingMetres across.
    static constexpr float PavingMetres = 2.4f;
    static std::vector<std::uint8_t> Paving(std::uint64_t seed, int size);
    // Width x width / 2, four courses of coursed blocks; one tile is StoneMetres across.
    static constexpr float StoneMetres = 1.6f;
    static std::vector<std::uint8_t> Stone(std::uint64_t seed, int width);
    static std::vector<std::uint8_t> Clouds(std::uint64_t seed, int size);

    SceneryImages() = delete;
};

} // namespace Platform
