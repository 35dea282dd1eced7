#pragma once

#include "Platform/UI/ITexture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// A render target in CPU memory: RGBA, rows from top to bottom. Whatever renders (the video player,
// the camera) writes its pixels; the UI shows it as a background.
class RenderTexture final : public ITexture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    int RowBytes() const { return _width * 4; }

    std::span<std::uint8_t> Pixels() { return _pixels; }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    // The target that reads and renders go to; none means the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    std::string Name;

private:
    RenderTexture(int width, int height);

    int _width { 0 };
    int _height { 0 };
    std::vector<std::uint8_t> _pixels;
};

} // namespace Platform
