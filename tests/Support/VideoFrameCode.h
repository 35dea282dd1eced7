#pragma once

#include "Platform/Media/VideoClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {
class RenderTexture;
class Texture2D;
}

namespace Testing {

// Test clips whose pictures tell which clip and frame they are. The clip's colour (from its name)
// fills the picture, a strip of black and white cells along the top edge holds a sync mark and
// the frame index in binary, and a bar moves across the lower part from the first frame to the
// last. The cells are fractions of the picture, and reading allows for the blur of scaling, so a
// frame reads back at any size it is shown at. Pictures are RGBA, rows top-down.
class VideoFrameCode {
public:
    struct Reading {
        // 0xRRGGBB.
        std::uint32_t ClipColour { 0 };
        int Frame { 0 };
    };

    // Narrower or lower pictures get the colour and the bar but no code.
    static constexpr int MinCodedWidth = 20;
    static constexpr int MinCodedHeight = 16;

    static std::uint32_t ClipColour(std::string_view clipName);

    // Draws frame `frame` of a clip of that name and frame count at the picture's size.
    static void Draw(std::span<std::uint8_t> rgba, int width, int height, std::string_view clipName, int frameCount, int frame);

    // None when the picture carries no frame code.
    static std::optional<Reading> Read(std::span<const std::uint8_t> rgba, int width, int height);

    // The frame index when the picture is a frame of the clip of that name; none otherwise.
    static std::optional<int> FrameOf(std::span<const std::uint8_t> rgba, int width, int height, std::string_view clipName);
    static std::optional<int> FrameOf(const Platform::RenderTexture& picture, std::string_view clipName);
    static std::optional<int> FrameOf(const Platform::Texture2D& picture, std::string_view clipName);

    // A clip of coded frames in a lossless video file of its own, kept in a folder of the test
    // program's that goes when it ends. The same arguments give the same file.
    static std::shared_ptr<const Platform::VideoClip> Clip(const std::string& name, int width, int height, int frameCount, double frameRate);
    // Writes the coded frames of a clip as a lossless video file.
    static void WriteFile(const std::filesystem::path& file, std::string_view clipName, int width, int height, int frameCount, int frameRate);
};

} // namespace Testing
