#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// A clip authored under content/Videos as a small JSON file (name, width, height, frameCount,
// frameRate). Its frames are drawn rather than decoded (VideoFrameCode), so a test can tell from
// the pixels which clip and frame a picture shows.
class VideoClip {
public:
    static constexpr int MaxSize = 4096;
    // The frame code holds 16 bits.
    static constexpr int MaxFrameCount = 65535;
    static constexpr double MaxFrameRate = 1000.0;

    // Throws std::invalid_argument for an empty name, a side outside 1..MaxSize, a frame count
    // outside 1..MaxFrameCount or a rate that is not in (0, MaxFrameRate].
    static std::shared_ptr<const VideoClip> Create(std::string name, int width, int height, int frameCount, double frameRate);
    // None with `error` set when the text is not a valid clip.
    static std::shared_ptr<const VideoClip> FromJson(std::string_view json, std::string& error);
    // The clip "Videos/<name>.json" of the resource store; none after an error line.
    static std::shared_ptr<const VideoClip> Load(std::string_view name);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int FrameCount() const { return _frameCount; }
    double FrameRate() const { return _frameRate; }
    // Seconds of one pass.
    double Length() const { return _frameCount / _frameRate; }

private:
    VideoClip(std::string name, int width, int height, int frameCount, double frameRate);

    std::string _name;
    int _width { 0 };
    int _height { 0 };
    int _frameCount { 0 };
    double _frameRate { 0.0 };
};

} // namespace Platform
