#pragma once

#include "Platform/Media/LinearTaps.h"
#include "Platform/Render/PixelRows.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class RenderTexture;
class Texture2D;

// Scales a picture to cover a target, centred, cropping what overflows, with bilinear filtering
// and clamped edges: what a linearly sampled quad covering the target draws, made on the CPU,
// where the software rasteriser costs several times as much for the same pixels. One pass from
// the picture where it lies (turned or mirrored for the view) into the target's pixels. Keeps its
// lookup tables between frames; one per view, any thread.
class PictureCover {
public:
    // How much of the target's normalised extent (-1..1 on each axis) the whole picture spans:
    // at least 1 on both, more on the axis it overflows.
    struct Fit {
        float X { 1.0f };
        float Y { 1.0f };
    };

    // A picture as the view shows it, borrowed: the view's pixel at column i and row j is the
    // pixel Columns[i] + Rows[j] of Pixels (counted in pixels of Channels bytes, 3 for RGB or 4
    // for RGBA), so a frame turned or mirrored for the view is read where it lies.
    struct View {
        std::span<const std::uint8_t> Pixels;
        int Channels { 4 };
        std::span<const std::int32_t> Columns;
        std::span<const std::int32_t> Rows;

        int Width() const { return static_cast<int>(Columns.size()); }
        int Height() const { return static_cast<int>(Rows.size()); }
    };

    // The target's pixels: RGBA bytes, or the screen's words (0xFFRRGGBB in the machine's order).
    enum class Order { Rgba, ScreenWords };

    static Fit FitOf(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight);

    // Fills the target, rows top-down with no padding, with the picture, opaque. A picture that
    // is empty, of another pixel size or reaching outside its pixels leaves the target untouched
    // and returns false.
    bool Draw(const View& picture, std::uint32_t* target, int width, int height, Order order);
    // The same for a picture in RGB24 or RGBA32 rows as they are.
    bool Draw(const Texture2D& picture, std::uint32_t* target, int width, int height, Order order);
    bool Draw(const Texture2D& picture, RenderTexture& target);

private:
    using Tap = LinearTaps::Tap;
    // How the picture's pixels lie, for the fastest way to read them.
    enum class Layout {
        // Each view row's pixels side by side in memory.
        Rows,
        // Each view row's pixel one after the previous row's: a frame turned a quarter.
        Turned,
        Scattered,
    };
    struct Pair {
        int Index { -1 };
        std::vector<std::uint32_t> Rows[2];
    };
    static Layout LayoutOf(const View& picture);
    // One picture row (the view's row `row`) at the target's width.
    void Widen(const View& picture, int row, std::vector<std::uint32_t>& out) const;
    // A turned picture's view row at the target's width, widened with its pair (rows 2k and
    // 2k + 1) and kept with one more pair; the pair `keep` stays.
    const std::uint32_t* TurnedRow(const View& picture, int row, int keep);

    std::vector<Tap> _columns;
    std::vector<Tap> _rows;
    // The columns' taps as pixels of the picture's rows, and their weights.
    std::vector<std::int32_t> _first;
    std::vector<std::int32_t> _second;
    std::vector<std::uint16_t> _weight;
    PixelRows::Store _store;
    Layout _layout { Layout::Scattered };
    Pair _pairs[2];
    std::vector<std::uint32_t> _upper;
    std::vector<std::uint32_t> _lower;
    // A picture that lies as it is shown.
    std::vector<std::int32_t> _plainColumns;
    std::vector<std::int32_t> _plainRows;
};

} // namespace Platform
