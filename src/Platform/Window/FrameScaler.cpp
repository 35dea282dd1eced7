#include "Platform/Window/FrameScaler.h"

namespace Platform {

void FrameScaler::Scale(std::span<const std::uint32_t> frame, int width, int height, std::uint32_t* out, int outPitch, int outWidth, int outHeight)
{
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0
        || frame.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    LinearTaps::Make(_columns, outWidth, width);
    LinearTaps::Make(_rows, outHeight, height);
    _upper.resize(static_cast<std::size_t>(outWidth));
    _lower.resize(static_cast<std::size_t>(outWidth));
    const auto widen = [&](int row, std::vector<std::uint32_t>& to) {
        const std::uint32_t* in = frame.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (std::size_t x = 0; x < _columns.size(); ++x) {
            const LinearTaps::Tap& tap = _columns[x];
            to[x] = LinearTaps::Mix(in[tap.First], in[tap.Second], tap.Weight);
        }
    };
    for (int y = 0; y < outHeight; ++y) {
        const LinearTaps::Tap& row = _rows[static_cast<std::size_t>(y)];
        widen(row.First, _upper);
        widen(row.Second, _lower);
        auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
        for (std::size_t x = 0; x < _columns.size(); ++x) {
            to[x] = LinearTaps::Mix(_upper[x], _lower[x], row.Weight);
        }
    }
}

} // namespace Platform
