#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// The frames of a video file held in memory, decoded one after the other through FFmpeg. Only
// Matroska and WebM files are read, the containers our clips and test clips come in. Main thread
// only; one decoder per file being played.
class VideoDecoder {
public:
    static constexpr int MaxSize = 4096;

    // Reads the container, counts the video stream's frames and decodes the first one. None, with
    // `error` set, when the bytes hold no video stream or its first frame does not decode.
    static std::unique_ptr<VideoDecoder> Open(std::vector<std::uint8_t> bytes, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The stream's frame size and the number of frames its container holds.
    int Width() const;
    int Height() const;
    int FrameCount() const { return _frameCount; }
    // The index of the frame decoded last: 0 after Open and after Rewind.
    int Position() const { return _position; }

    // Decodes the next frame. False at the end of the stream (`error` empty) or when the stream
    // breaks (`error` set); the last good frame stays.
    bool Next(std::string& error);
    // Back to the first frame, decoded.
    bool Rewind(std::string& error);
    // The frame decoded last, scaled to width x height into RGBA rows top-down.
    void Copy(std::span<std::uint8_t> rgba, int width, int height);

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
    int _frameCount { 0 };
    int _position { 0 };
};

} // namespace Platform
