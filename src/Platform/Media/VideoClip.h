#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// A clip authored under content/Videos: a video file "<name>.webm" and its record "<name>.json"
// (name, width, height, frameCount, frameRate), which the player keeps time by. The file is only
// read when the clip is played, so a clip whose file is missing or broken still loads, and its
// player reports the error.
class VideoClip {
public:
    static constexpr int MaxSize = 4096;
    static constexpr int MaxFrameCount = 65535;
    static constexpr double MaxFrameRate = 1000.0;

    // Throws std::invalid_argument for an empty name, a side outside 1..MaxSize, a frame count
    // outside 1..MaxFrameCount or a rate that is not in (0, MaxFrameRate].
    static std::shared_ptr<const VideoClip> Create(std::string name, int width, int height, int frameCount, double frameRate,
        std::filesystem::path file);
    // None with `error` set when the text is not a valid clip; the clip's file is the one given.
    static std::shared_ptr<const VideoClip> FromJson(std::string_view json, std::filesystem::path file, std::string& error);
    // The clip "Videos/<name>.json" of the resource store with its file "Videos/<name>.webm"; none
    // after an error line.
    static std::shared_ptr<const VideoClip> Load(std::string_view name);

    const std::string& Name() const { return _name; }
    const std::filesystem::path& File() const { return _file; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int FrameCount() const { return _frameCount; }
    double FrameRate() const { return _frameRate; }
    // Seconds of one pass.
    double Length() const { return _frameCount / _frameRate; }

private:
    VideoClip(std::string name, int width, int height, int frameCount, double frameRate, std::filesystem::path file);

    std::string _name;
    std::filesystem::path _file;
    int _width { 0 };
    int _height { 0 };
    int _frameCount { 0 };
    double _frameRate { 0.0 };
};

} // namespace Platform
