#include "Platform/Render/PictureCover.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <algorithm>

namespace Platform {

namespace {

void BlendRows(const std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower, std::uint16_t wu, std::uint16_t wl,
    std::uint8_t* __restrict out, std::size_t count)
{
    // Sixteen bits hold each sum (at most 255 * 256 + 128); in runs of a fixed length, which the
    // compiler turns into vector code.
    const auto blend = [wu, wl](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<std::uint16_t>(a * wu + b * wl + 128u) >> 8);
    };
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        for (std::size_t k = i; k < i + 32; ++k) {
            out[k] = blend(upper[k], lower[k]);
        }
    }
    for (; i < count; ++i) {
        out[i] = blend(upper[i], lower[i]);
    }
}

} // namespace

PictureCover::Fit PictureCover::FitOf(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight)
{
    const float pw = static_cast<float>(pictureWidth), ph = static_cast<float>(pictureHeight);
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    const float scale = std::max(tw / pw, th / ph);
    return { pw * scale / tw, ph * scale / th };
}

void PictureCover::Widen(const std::uint8_t* row, int channels, std::vector<std::uint8_t>& out) const
{
    out.resize(_columns.size() * 4);
    std::uint8_t* to = out.data();
    for (const Tap& column : _columns) {
        const std::uint8_t* left = row + static_cast<std::ptrdiff_t>(column.First) * channels;
        const std::uint8_t* right = row + static_cast<std::ptrdiff_t>(column.Second) * channels;
        const int wr = column.Weight, wl = 256 - column.Weight;
        for (int c = 0; c < 3; ++c) {
            to[c] = static_cast<std::uint8_t>((left[c] * wl + right[c] * wr + 128) >> 8);
        }
        to[3] = 255;
        to += 4;
    }
}

bool PictureCover::Draw(const Texture2D& picture, RenderTexture& target)
{
    const int channels = BytesPerPixel(picture.Format());
    const int sw = picture.Width(), sh = picture.Height();
    const int tw = target.Width(), th = target.Height();
    if (channels < 3 || sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) {
        return false;
    }
    const auto source = picture.Pixels();
    const std::size_t rowBytes = static_cast<std::size_t>(sw) * static_cast<std::size_t>(channels);
    if (source.size() < rowBytes * static_cast<std::size_t>(sh)) {
        return false;
    }
    const Fit fit = FitOf(sw, sh, tw, th);
    LinearTaps::Make(_columns, tw, sw, fit.X);
    LinearTaps::Make(_rows, th, sh, fit.Y);
    // Each picture row is widened to the target's width once; each target row is then
    // the blend of two widened rows, one flat pass over its bytes. The rows a target row needs only
    // move down from one target row to the next.
    int upperRow = -1, lowerRow = -1;
    const auto out = target.Pixels();
    const std::size_t count = static_cast<std::size_t>(tw) * 4;
    for (int y = 0; y < th; ++y) {
        const Tap& row = _rows[static_cast<std::size_t>(y)];
        if (row.First != upperRow) {
            if (row.First == lowerRow) {
                std::swap(_upper, _lower);
            } else {
                Widen(source.data() + static_cast<std::size_t>(row.First) * rowBytes, channels, _upper);
            }
            upperRow = row.First;
            lowerRow = -1;
        }
        if (row.Second != lowerRow) {
            if (row.Second == upperRow) {
                _lower = _upper;
            } else {
                Widen(source.data() + static_cast<std::size_t>(row.Second) * rowBytes, channels, _lower);
            }
            lowerRow = row.Second;
        }
        const auto wl = static_cast<std::uint16_t>(row.Weight);
        const auto wu = static_cast<std::uint16_t>(256 - row.Weight);
        const std::uint8_t* upper = _upper.data();
        const std::uint8_t* lower = _lower.data();
        std::uint8_t* pixel = out.data() + static_cast<std::size_t>(y) * count;
        BlendRows(upper, lower, wu, wl, pixel, count);
    }
    return true;
}

} // namespace Platform
