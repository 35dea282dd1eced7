#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace Platform {

// Writes RGBA pictures as the frames of a video file through FFmpeg: VP9 in WebM for content, or
// FFV1 in Matroska, which is lossless, so its frames decode to the pixels written. Used by the
// content tools and the tests, not by the app.
class VideoFileWriter {
public:
    enum class Codec { Vp9, Ffv1 };
    struct Settings {
        int Width { 0 };
        int Height { 0 };
        int FrameRate { 15 };
        Codec Kind { Codec::Vp9 };
        // VP9's constant quality, 0 (best) to 63.
        int Quality { 32 };
    };

    // Throws std::runtime_error, naming the file, when it cannot be written or the settings are refused.
    VideoFileWriter(const std::filesystem::path& file, const Settings& settings);
    // Finishes the file when Finish was not called; errors are then lost.
    ~VideoFileWriter();
    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // One frame: Width x Height pixels, RGBA rows top-down. Throws std::runtime_error.
    void Write(std::span<const std::uint8_t> rgba);
    // Flushes the encoder and closes the file. Throws std::runtime_error.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform
