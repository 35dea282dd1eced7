/*
 * Makes paving, stone and cloud images from a seed, by arithmetic alone, so the same seed and size
 * give the same pixels. Noise supplies a smooth grain for all three; Paving and Stone also ask
 * BlockAt which block a pixel is in and how near its edge, then colour it from a hash of the
 * block, the grain and the joint. Paving and Stone return RGBA bytes, Clouds a single byte a
 * pixel.
 */
#include "Platform/Render/SceneryImages.h"

#include "Platform/Core/SplitMix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace {

// Value noise of a few octaves in -1..1, wrapping at the image's edges.
std::vector<float> Noise(std::uint64_t seed, int width, int height, int firstCells, int lastCells)
{
    std::vector<float> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    float amplitude = 0.5f;
    // Each octave doubles the cells and halves the amplitude: 8 to 128 cells makes five, whose
    // amplitudes add up to 0.96875, so the sum stays within -1..1. `firstCells` must be at least
    // 1, or doubling would never end the loop.
    for (int cells = firstCells; cells <= lastCells; cells *= 2) {
        // Keeps the cells about square: an image twice as wide as high with 8 cells across gets 4
        // down.
        const int cellsY = std::max(1, cells * height / width);
        std::vector<float> lattice(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cellsY));
        for (std::size_t i = 0; i < lattice.size(); ++i) {
            // The cell count goes into the hash so that each octave has values of its own.
            lattice[i] = SplitMix::Uniform(SplitMix::Mix(seed * 0x100000001B3ull + static_cast<std::uint64_t>(cells) * 7919u + i)) * 2.0f - 1.0f;
        }
        // The modulo makes the column after the last one the first again, so the noise joins up
        // where the image repeats.
        const auto at = [&](int cx, int cy) { return lattice[static_cast<std::size_t>((cy % cellsY) * cells + (cx % cells))]; };
        for (int y = 0; y < height; ++y) {
            const float gy = static_cast<float>(y) * static_cast<float>(cellsY) / static_cast<float>(height);
            const int y0 = static_cast<int>(gy);
            const float ty = gy - static_cast<float>(y0);
            // Smoothstep easing: the slope is zero at the lattice points, which hides the creases
            // plain linear mixing would show there. At ty = 0.5 it gives 0.5, at 0.25 about 0.156.
            const float sy = ty * ty * (3.0f - 2.0f * ty);
            for (int x = 0; x < width; ++x) {
                const float gx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(width);
                const int x0 = static_cast<int>(gx);
                const float tx = gx - static_cast<float>(x0);
                const float sx = tx * tx * (3.0f - 2.0f * tx);
                const float top = at(x0, y0) + sx * (at(x0 + 1, y0) - at(x0, y0));
                const float bottom = at(x0, y0 + 1) + sx * (at(x0 + 1, y0 + 1) - at(x0, y0 + 1));
                out[static_cast<std::size_t>(y * width + x)] += amplitude * (top + sy * (bottom - top));
            }
        }
        amplitude *= 0.5f;
    }
    return out;
}

void Put(std::vector<std::uint8_t>& image, std::size_t at, std::array<float, 3> rgb)
{
    for (std::size_t c = 0; c < 3; ++c) {
        // Clamped before the cast, because grain may push a channel out of range and converting
        // such a float to a byte is undefined. The 0.5 rounds: 0.5 becomes 128.
        image[at * 4 + c] = static_cast<std::uint8_t>(std::clamp(rgb[c] * 255.0f + 0.5f, 0.0f, 255.0f));
    }
    image[at * 4 + 3] = 255;
}

// Distance in pixels from the nearest edge of a cell of a width x height block, and the block's
// index, for block rows of `rowHeight` where every other row is shifted by `shift`.
struct Block {
    // 0 on a block's outermost pixels, so a joint is darkest on both sides of the line between two
    // blocks.
    float Edge { 0.0f };
    std::uint64_t Index { 0 };
};

Block BlockAt(int x, int y, int width, int blockWidth, int rowHeight, int shift)
{
    const int row = y / rowHeight;
    const int offset = (row % 2) * shift;
    // The shift wraps round the image, so a block cut by the right edge goes on at the left with
    // the same index. With width 512, blocks of 128 and a shift of 64, x = 480 and x = 0 of an odd
    // row both fall in block 0, at 32 and 64 pixels in.
    const int bx = ((x + offset) % width) / blockWidth;
    const int inX = (x + offset) % width - bx * blockWidth;
    const int inY = y - row * rowHeight;
    const float edge = static_cast<float>(std::min({ inX, blockWidth - 1 - inX, inY, rowHeight - 1 - inY }));
    // Indices stay distinct as long as a row has no more than 1000 blocks.
    return { edge, static_cast<std::uint64_t>(row) * 1000u + static_cast<std::uint64_t>(bx) };
}

} // namespace

// `size` must be at least 6, or the slab height becomes 0 and BlockAt divides by it.
std::vector<std::uint8_t> SceneryImages::Paving(std::uint64_t seed, int size)
{
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const auto grain = Noise(seed ^ 0x9A71u, size, size, 8, 128);
    // Slabs of 0.6 m by 0.4 m in a 2.4 m tile: four across, six down.
    const int slabWidth = size / 4;
    const int slabHeight = size / 6;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Block block = BlockAt(x, y, size, slabWidth, slabHeight, slabWidth / 2);
            const std::size_t at = static_cast<std::size_t>(y * size + x);
            // One hash for the whole slab, so its pixels share tint and warmth. `warm` is added to
            // red and taken from blue, at most 0.015 either way.
            const std::uint64_t bits = SplitMix::Mix(seed + block.Index * 0x51ull);
            const float tint = 0.92f + 0.14f * SplitMix::Uniform(bits);
            const float warm = 0.03f * (SplitMix::Uniform(bits >> 7) - 0.5f);
            const float g = grain[at];
            std::array<float, 3> rgb { (0.60f + warm) * tint + 0.09f * g, 0.58f * tint + 0.09f * g, (0.54f - warm) * tint + 0.09f * g };
            // Mortar joints, slightly darker and sandier, with a soft shoulder.
            const float joint = std::clamp(1.0f - block.Edge / 2.5f, 0.0f, 1.0f);
            // At the edge a colour keeps 0.62 of its value, one pixel in 0.772, and from three
            // pixels in all of it.
            for (float& c : rgb) {
                c = c * (1.0f - 0.38f * joint);
            }
            Put(image, at, rgb);
        }
    }
    return image;
}

// The image is half as high as it is wide. `width` must be at least 8, so that a course is at
// least one pixel high.
std::vector<std::uint8_t> SceneryImages::Stone(std::uint64_t seed, int width)
{
    const int height = width / 2;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const auto grain = Noise(seed ^ 0x57019Eu, width, height, 8, 128);
    // Blocks of 0.4 m by 0.2 m: four across a 1.6 m tile, four courses.
    const int blockWidth = width / 4;
    const int course = height / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Block block = BlockAt(x, y, width, blockWidth, course, blockWidth / 2);
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            const std::uint64_t bits = SplitMix::Mix(seed * 31u + block.Index * 0x9Dull);
            const float tint = 0.88f + 0.18f * SplitMix::Uniform(bits);
            // Ochre goes fully to red, half to green and not to blue, so blocks vary from
            // grey-yellow towards orange.
            const float ochre = 0.06f * SplitMix::Uniform(bits >> 9);
            const float g = grain[at];
            std::array<float, 3> rgb { (0.80f + ochre) * tint + 0.10f * g, (0.67f + ochre * 0.5f) * tint + 0.09f * g, 0.50f * tint + 0.08f * g };
            const float joint = std::clamp(1.0f - block.Edge / 3.0f, 0.0f, 1.0f);
            for (float& c : rgb) {
                c = c * (1.0f - 0.30f * joint);
            }
            Put(image, at, rgb);
        }
    }
    return image;
}

std::vector<std::uint8_t> SceneryImages::Clouds(std::uint64_t seed, int size)
{
    const auto noise = Noise(seed ^ 0xC10D5u, size, size, 4, 64);
    std::vector<std::uint8_t> image(noise.size());
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // Maps -1..1 to 0..255, with a noise of 0 at 128.
        image[i] = static_cast<std::uint8_t>(std::clamp((noise[i] * 0.5f + 0.5f) * 255.0f + 0.5f, 0.0f, 255.0f));
    }
    return image;
}

} // namespace Platform
