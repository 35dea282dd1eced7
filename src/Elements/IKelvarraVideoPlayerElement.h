#pragma once

#include "Platform/Core/Event.h"

#include <memory>
#include <span>
#include <string_view>

struct VideoEntry;

// What a layout's video element offers to code that holds it.
class IKelvarraVideoPlayerElement {
public:
    virtual ~IKelvarraVideoPlayerElement() = default;

    virtual int Width() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int height) = 0;
    // Unsubscribe through the returned token.
    virtual Platform::EventSubscription SubscribeVideoCompleted(Platform::Event<>::Handler handler) = 0;
    virtual void Play(const std::shared_ptr<const VideoEntry>& videoEntry) = 0;
    virtual void Play(std::string_view videoName) = 0;
    virtual void PrepareVideo(const std::shared_ptr<const VideoEntry>& entry) = 0;
    virtual void PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries) = 0;
};
