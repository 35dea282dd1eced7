/*
 * Scales in two passes: frame rows are widened to the output width, then two widened rows are
 * mixed for each output row. The member buffers are reused between calls, so one object must not
 * scale two frames at the same time.
 */
#include "Platform/Window/FrameScaler.h"

#include "Platform/Render/PixelRows.h"

namespace Platform {

void FrameScaler::Scale(std::span<const std::uint32_t> frame, int width, int height, std::uint32_t* out, int outPitch, int outWidth, int outHeight)
{
    // A bad size or a frame that is too short leaves the output untouched.
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0
        || frame.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    LinearTaps::Make(_columns, outWidth, width);
    LinearTaps::Make(_rows, outHeight, height);
    const std::size_t count = _columns.size();
    _first.resize(count);
    _second.resize(count);
    _weight.resize(count);
    // Each column's pixels as two neighbours, read at once: a clamped edge's one pixel twice is
    // the same pixel from a pair with a weight of none or all of it.
    const bool pairs = width >= 2;
    for (std::size_t x = 0; x < count; ++x) {
        LinearTaps::Tap tap = _columns[x];
        if (pairs && tap.Second != tap.First + 1) {
            // In a frame 4 wide, a tap on 0 twice becomes 0 and 1 with weight 0, and 3 twice
            // becomes 2 and 3 with weight 256.
            tap = tap.First + 1 < width ? LinearTaps::Tap { tap.First, tap.First + 1, 0 } : LinearTaps::Tap { tap.First - 1, tap.First, 256 };
        }
        _first[x] = tap.First;
        _second[x] = tap.Second;
        _weight[x] = static_cast<std::uint16_t>(tap.Weight);
    }
    _upper.resize(count);
    _lower.resize(count);
    // The frame's top byte is not read into the result.
    const PixelRows::Store store { false, 0x00FFFFFFu, 0 };
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(frame.data());
    const auto widen = [&](int row, std::vector<std::uint32_t>& to) {
        const std::uint8_t* start = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4;
        if (pairs) {
            PixelRows::WidenAdjacent(start, _first.data(), _weight.data(), to.data(), count, store);
        } else {
            PixelRows::Widen(start, 4, _first.data(), _second.data(), _weight.data(), to.data(), count, store);
        }
    };
    // The row numbers say which frame row each buffer holds; -1 matches none. Going from rows 0
    // and 1 to 1 and 2 swaps the buffers and widens only row 2.
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < outHeight; ++y) {
        const LinearTaps::Tap& row = _rows[static_cast<std::size_t>(y)];
        if (row.First != upperRow) {
            if (row.First == lowerRow) {
                std::swap(_upper, _lower);
            } else {
                widen(row.First, _upper);
            }
            upperRow = row.First;
            lowerRow = -1;
        }
        if (row.Second != lowerRow) {
            widen(row.Second, _lower);
            lowerRow = row.Second;
        }
        // The pitch counts bytes, so the step is taken on a byte pointer.
        auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
        PixelRows::Mix(_upper.data(), _lower.data(), row.Weight, to, count);
    }
}

} // namespace Platform
