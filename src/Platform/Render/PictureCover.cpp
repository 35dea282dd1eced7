/*
 * Scales a picture to cover a whole target, blending linearly between neighbouring pixels. Draw
 * turns the fit into taps, the two source indices and the weight for each target column and row,
 * then widens source rows to the target's width and mixes two of them into each target row. How
 * the picture lies in memory decides which widening is used. Taps, widened rows and layout are
 * members that each Draw overwrites, so one object serves one Draw at a time.
 */
#include "Platform/Render/PictureCover.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <algorithm>
#include <limits>

namespace Platform {

// The larger ratio wins, so both results are at least 1, up to rounding, and the excess is what
// gets cropped: 200x100 onto 100x100 has scale 1 and gives X 2, Y 1. Sizes must be above zero,
// which Draw checks first.
PictureCover::Fit PictureCover::FitOf(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight)
{
    const float pw = static_cast<float>(pictureWidth), ph = static_cast<float>(pictureHeight);
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    const float scale = std::max(tw / pw, th / ph);
    return { pw * scale / tw, ph * scale / th };
}

// Rows means neighbouring columns are adjacent in memory, Turned that neighbouring rows are. One
// entry proves no step, so Rows guarantees at least two columns. Columns running backwards with
// rows further apart, or three channels, end as Scattered.
PictureCover::Layout PictureCover::LayoutOf(const View& picture)
{
    if (picture.Channels != 4) {
        return Layout::Scattered;
    }
    const auto stepsBy = [](std::span<const std::int32_t> offsets, std::int32_t step) {
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            if (offsets[i] - offsets[i - 1] != step) {
                return false;
            }
        }
        return offsets.size() >= 2;
    };
    if (stepsBy(picture.Columns, 1)) {
        return Layout::Rows;
    }
    if (stepsBy(picture.Rows, 1) || stepsBy(picture.Rows, -1)) {
        return Layout::Turned;
    }
    return Layout::Scattered;
}

// A pixel's place is its row offset plus its column offset, counted in pixels, hence the factor of
// Channels. Draw must have set the taps, the layout and the store beforehand.
void PictureCover::Widen(const View& picture, int row, std::vector<std::uint32_t>& out) const
{
    out.resize(_first.size());
    const std::uint8_t* start = picture.Pixels.data() + static_cast<std::size_t>(picture.Rows[static_cast<std::size_t>(row)]) * static_cast<std::size_t>(picture.Channels);
    if (_layout == Layout::Rows) {
        PixelRows::WidenAdjacent(start, _first.data(), _weight.data(), out.data(), out.size(), _store);
    } else {
        PixelRows::Widen(start, picture.Channels, _first.data(), _second.data(), _weight.data(), out.data(), out.size(), _store);
    }
}

// Rows are widened and cached in twos, since both lie side by side in memory: row 5 is the second
// of pair 2, which holds rows 4 and 5. The pair numbered `keep` is not overwritten; -1 protects
// none.
const std::uint32_t* PictureCover::TurnedRow(const View& picture, int row, int keep)
{
    const int index = row / 2;
    for (Pair& pair : _pairs) {
        if (pair.Index == index) {
            return pair.Rows[row % 2].data();
        }
    }
    // The rows asked for only move down, so the pair further up is done with.
    Pair& pair = _pairs[0].Index == keep ? _pairs[1] : _pairs[1].Index == keep || _pairs[0].Index < _pairs[1].Index ? _pairs[0] : _pairs[1];
    pair.Index = index;
    const int first = index * 2;
    // With an odd height the last row has no partner: of five rows, row 4 is widened alone.
    if (first + 1 >= picture.Height()) {
        Widen(picture, first, pair.Rows[0]);
        return pair.Rows[0].data();
    }
    for (auto& widened : pair.Rows) {
        widened.resize(_first.size());
    }
    const std::int32_t upper = picture.Rows[static_cast<std::size_t>(first)], lower = picture.Rows[static_cast<std::size_t>(first) + 1];
    // The walk starts at the smaller offset and its row's output goes first. With row offsets 10
    // then 9 it starts at pixel 9, which is the second row, so the outputs swap.
    const bool forward = lower > upper;
    const std::uint8_t* start = picture.Pixels.data() + static_cast<std::size_t>(std::min(upper, lower)) * 4;
    PixelRows::WidenSideBySide(start, _first.data(), _second.data(), _weight.data(), pair.Rows[forward ? 0 : 1].data(), pair.Rows[forward ? 1 : 0].data(),
        _first.size(), _store);
    return pair.Rows[row % 2].data();
}

bool PictureCover::Draw(const View& picture, std::uint32_t* target, int width, int height, Order order)
{
    const int sw = picture.Width(), sh = picture.Height();
    if ((picture.Channels != 3 && picture.Channels != 4) || sw <= 0 || sh <= 0 || width <= 0 || height <= 0 || !target) {
        return false;
    }
    // Every pixel the view names lies within the picture.
    const auto [columnLow, columnHigh] = std::minmax_element(picture.Columns.begin(), picture.Columns.end());
    // Needs the emptiness test above, as there must be an element to look at. The largest sum of
    // offsets decides: a plain 4x3 picture reaches 3 + 8 = 11, below its 12 pixels.
    const auto [rowLow, rowHigh] = std::minmax_element(picture.Rows.begin(), picture.Rows.end());
    const std::size_t pixels = picture.Pixels.size() / static_cast<std::size_t>(picture.Channels);
    if (*columnLow < 0 || *rowLow < 0 || static_cast<std::size_t>(*columnHigh) + static_cast<std::size_t>(*rowHigh) >= pixels) {
        return false;
    }
    const Fit fit = FitOf(sw, sh, width, height);
    LinearTaps::Make(_columns, width, sw, fit.X);
    LinearTaps::Make(_rows, height, sh, fit.Y);
    _layout = LayoutOf(picture);
    _first.resize(_columns.size());
    _second.resize(_columns.size());
    _weight.resize(_columns.size());
    for (std::size_t x = 0; x < _columns.size(); ++x) {
        Tap tap = _columns[x];
        // With four columns, a tap on 0 twice becomes 0 and 1 with weight 0, and one on 3 twice
        // becomes 2 and 3 with weight 256. First - 1 exists because Rows has two columns or more.
        if (_layout == Layout::Rows && tap.Second != tap.First + 1) {
            // A clamped edge, one pixel twice: the same pixel from a pair with a weight of none
            // or all of it, so that every pair is two neighbours.
            tap = tap.First + 1 < sw ? Tap { tap.First, tap.First + 1, 0 } : Tap { tap.First - 1, tap.First, 256 };
        }
        _first[x] = picture.Columns[static_cast<std::size_t>(tap.First)];
        _second[x] = picture.Columns[static_cast<std::size_t>(tap.Second)];
        _weight[x] = static_cast<std::uint16_t>(tap.Weight);
    }
    _store = { order == Order::ScreenWords, 0x00FFFFFFu, 0xFF000000u };
    const std::size_t count = static_cast<std::size_t>(width);
    if (_layout == Layout::Turned) {
        // The pairs may still hold rows of the last picture drawn, so they are forgotten first.
        _pairs[0].Index = _pairs[1].Index = -1;
        for (int y = 0; y < height; ++y) {
            const Tap& row = _rows[static_cast<std::size_t>(y)];
            const std::uint32_t* upper = TurnedRow(picture, row.First, -1);
            // `upper` still points into the pair of row.First, so that pair is kept until Mix has
            // read both.
            const std::uint32_t* lower = TurnedRow(picture, row.Second, row.First / 2);
            PixelRows::Mix(upper, lower, row.Weight, target + static_cast<std::size_t>(y) * count, count);
        }
        return true;
    }
    // Each picture row is widened to the target's width once; each target row is then the mix of
    // two widened rows. The rows a target row needs only move down from one target row to the next.
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < height; ++y) {
        const Tap& row = _rows[static_cast<std::size_t>(y)];
        // Going from rows 0 and 1 to rows 1 and 2, the swap reuses row 1 and only row 2 is
        // widened. `_lower` then holds a stale row, so lowerRow is reset.
        if (row.First != upperRow) {
            if (row.First == lowerRow) {
                std::swap(_upper, _lower);
            } else {
                Widen(picture, row.First, _upper);
            }
            upperRow = row.First;
            lowerRow = -1;
        }
        if (row.Second != lowerRow) {
            if (row.Second == upperRow) {
                _lower = _upper;
            } else {
                Widen(picture, row.Second, _lower);
            }
            lowerRow = row.Second;
        }
        PixelRows::Mix(_upper.data(), _lower.data(), row.Weight, target + static_cast<std::size_t>(y) * count, count);
    }
    return true;
}

bool PictureCover::Draw(const Texture2D& picture, std::uint32_t* target, int width, int height, Order order)
{
    const int channels = BytesPerPixel(picture.Format());
    const int sw = picture.Width(), sh = picture.Height();
    // Offsets are 32-bit, so the pixel count must fit one; this also keeps j * sw below from
    // overflowing.
    if (channels < 3 || sw <= 0 || sh <= 0 || static_cast<long long>(sw) * sh > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    const auto source = picture.Pixels();
    if (source.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * static_cast<std::size_t>(channels)) {
        return false;
    }
    _plainColumns.resize(static_cast<std::size_t>(sw));
    _plainRows.resize(static_cast<std::size_t>(sh));
    for (int i = 0; i < sw; ++i) {
        _plainColumns[static_cast<std::size_t>(i)] = i;
    }
    for (int j = 0; j < sh; ++j) {
        _plainRows[static_cast<std::size_t>(j)] = j * sw;
    }
    return Draw(View { source, channels, _plainColumns, _plainRows }, target, width, height, order);
}

bool PictureCover::Draw(const Texture2D& picture, RenderTexture& target)
{
    // The target's bytes are only written through copies and vector stores, a word at a time.
    return Draw(picture, reinterpret_cast<std::uint32_t*>(target.Pixels().data()), target.Width(), target.Height(), Order::Rgba);
}

} // namespace Platform
