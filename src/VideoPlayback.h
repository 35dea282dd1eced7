#pragma once

#include "Platform/Core/Event.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Platform {
class RenderTexture;
class Texture2D;
class VideoPlayer;
} // namespace Platform

namespace Platform::UI {
class Element;
}

struct VideoEntry;

// The preparing and playing that the video cache and the video element share. One player renders
// every clip into one target; one image element shows a clip's placeholder until the clip's first
// frame, then the live target. Entries are kept by clip name, and an entry without a placeholder
// gets its clip's first frame captured by a short-lived second player.
// A member of its owner: every player callback holds the owner weakly and does nothing once the
// owner is gone. Main thread only.
class VideoPlayback final {
public:
    // Raises the owner's completion event at the end of every pass of the playing clip.
    explicit VideoPlayback(Platform::Event<>& completed) : _completed(completed) { }
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    // Creates the target of width x height pixels, the player and the image. The owner is the
    // object this playback is a member of.
    void Start(const std::shared_ptr<const void>& owner, int width, int height);
    // Destroys the player object, drops the target and the entries; the image stays where it is.
    // Captures still under way store nothing.
    void Release();

    // None before Start.
    const std::shared_ptr<Platform::UI::Element>& Image() const { return _videoImage; }

    void PrepareVideo(const std::shared_ptr<const VideoEntry>& entry);
    void PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry);
    void SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry);
    void PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries);

    void Play(const std::shared_ptr<const VideoEntry>& videoEntry);
    void Play(std::string_view videoName);
    void Pause();

private:
    static std::shared_ptr<Platform::RenderTexture> CreateRenderTexture(int width, int height);
    static std::shared_ptr<Platform::VideoPlayer> CreateVideoPlayer(std::shared_ptr<Platform::RenderTexture> outputTexture);
    void StoreFirstFrame(const std::string& name, std::shared_ptr<Platform::Texture2D> texture);

    void OnPrepared(Platform::VideoPlayer& source);
    void OnFrameReady(Platform::VideoPlayer& source, int frame);
    void OnLoopPointReached(Platform::VideoPlayer& source);

    // The owner's; it outlives this member.
    Platform::Event<>& _completed;
    // This playback, sharing its owner's lifetime; empty before Start.
    std::weak_ptr<VideoPlayback> _self;
    std::shared_ptr<Platform::VideoPlayer> _player;
    std::shared_ptr<Platform::RenderTexture> _outputRenderTexture;
    std::shared_ptr<Platform::UI::Element> _videoImage;
    std::map<std::string, std::shared_ptr<VideoEntry>, std::less<>> _preparedEntries;
};
