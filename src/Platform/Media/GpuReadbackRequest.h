#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

// What a read-back's completion receives. Its data is valid only during the completion callback.
class GpuReadbackRequest {
public:
    bool HasError() const { return _hasError; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // RGBA, 4 bytes a pixel, each row directly after the previous one, top row first; empty on error.
    std::span<const std::uint8_t> Data() const { return _data; }

private:
    friend class GpuReadback;

    bool _hasError { false };
    int _width { 0 };
    int _height { 0 };
    std::vector<std::uint8_t> _data;
};

} // namespace Platform
