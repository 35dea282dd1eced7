#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Platform {

class RenderTexture;
class Texture2D;
class VideoClip;

// How a clip's frames look, and how to read them back. The clip's colour (from its name) fills the
// picture, a strip of black and white cells along the top edge holds a sync mark and the frame
// index in binary, and a bar moves across the lower part from the first frame to the last.
// Pictures are RGBA, rows top-down; reading needs the exact pixels, as drawn.
class VideoFrameCode {
public:
    struct Reading {
        // 0xRRGGBB.
        std::uint32_t ClipColour { 0 };
        int Frame { 0 };
    };

    static std::uint32_t ClipColour(std::string_view clipName);

    // Draws frame `frame` of the clip at the picture's size. A picture narrower than 20 or lower
    // than 4 pixels gets the colour and the bar but no code.
    static void Draw(std::span<std::uint8_t> rgba, int width, int height, const VideoClip& clip, int frame);

    // None when the picture carries no frame code.
    static std::optional<Reading> Read(std::span<const std::uint8_t> rgba, int width, int height);

    // The frame index when the picture is a frame of the clip of that name; none otherwise.
    static std::optional<int> FrameOf(std::span<const std::uint8_t> rgba, int width, int height, std::string_view clipName);
    static std::optional<int> FrameOf(const RenderTexture& picture, std::string_view clipName);
    static std::optional<int> FrameOf(const Texture2D& picture, std::string_view clipName);
};

} // namespace Platform
