#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The face of a plaque as the camera sees it: an 8-bit grey image, rows top-down, with a chain of
// half-size copies so that a distant plaque is sampled without shimmering. Immutable once made, so
// one face can be shared by several plaques and frames.
class PlaqueFace {
public:
    // Light text on a dark ground, as engraved plaques are: the title in bold over the inscription's
    // lines, each line centred and shrunk to fit. Throws std::invalid_argument for a size below 16 x 16.
    static std::shared_ptr<const PlaqueFace> FromText(
        std::string_view title, const std::vector<std::string>& inscription, int width, int height);
    // Colour images become grey (alpha over black). Throws std::runtime_error when the file cannot be
    // read or is not a PNG.
    static std::shared_ptr<const PlaqueFace> FromPng(const std::filesystem::path& path);
    // Throws std::invalid_argument when the pixels are not width x height bytes.
    static std::shared_ptr<const PlaqueFace> FromGray(int width, int height, std::vector<std::uint8_t> pixels);

    int Width() const { return _levels.front().Width; }
    int Height() const { return _levels.front().Height; }
    // The full-size image, width x height bytes.
    std::span<const std::uint8_t> Pixels() const { return _levels.front().Pixels; }
    int LevelCount() const { return static_cast<int>(_levels.size()); }

    // The level to sample when one camera pixel covers `texelsPerPixel` texels of the full image:
    // the largest level that still has at least one texel per pixel.
    int LevelFor(float texelsPerPixel) const;
    // Bilinear sample at face coordinates (u from 0 at the left to 1 at the right, v from 0 at the top
    // to 1 at the bottom) of a level; the border repeats.
    float Sample(float u, float v, int level) const;

private:
    struct Level {
        int Width { 0 };
        int Height { 0 };
        std::vector<std::uint8_t> Pixels;
    };

    explicit PlaqueFace(Level base);

    std::vector<Level> _levels;
};

} // namespace Platform
