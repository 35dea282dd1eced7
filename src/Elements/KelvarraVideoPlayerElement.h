#pragma once

#include "Elements/IKelvarraVideoPlayerElement.h"
#include "Platform/Core/Event.h"
#include "Platform/UI/Element.h"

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

// A video element that a layout declares under its class name, with its own player, target and
// prepared entries, showing the video inside itself. It sizes itself and its target in its
// constructor, so the layout's "width" and "height" change only what Width and Height report.
// Its player object is destroyed when the element is discarded. Main thread only.
class KelvarraVideoPlayerElement final : public Platform::UI::Element, public IKelvarraVideoPlayerElement {
public:
    // The element is whole only once it is shared (it adds its image child), so it is made here
    // and not through Element::Create.
    static std::shared_ptr<KelvarraVideoPlayerElement> Create();
    ~KelvarraVideoPlayerElement() override;

    // Registers the layout tag "KelvarraVideoPlayerElement" with its attributes "width" and "height".
    static void Register();

    int Width() const override { return _width; }
    void SetWidth(int width) override { _width = width; }
    int Height() const override { return _height; }
    void SetHeight(int height) override { _height = height; }

    Platform::EventSubscription SubscribeVideoCompleted(Platform::Event<>::Handler handler) override;
    void Play(const std::shared_ptr<const VideoEntry>& videoEntry) override;
    void Play(std::string_view videoName) override;
    void PrepareVideo(const std::shared_ptr<const VideoEntry>& entry) override;
    void PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries) override;
    // As the video cache's operations of the same names, into this element's own table.
    void PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry);
    void SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry);

    // At the end of every pass of the playing clip.
    Platform::Event<> OnVideoCompleted;

private:
    KelvarraVideoPlayerElement();
    void Initialise();

    static std::shared_ptr<Platform::RenderTexture> CreateRenderTexture(int width, int height);
    static std::shared_ptr<Platform::VideoPlayer> CreateVideoPlayer(std::shared_ptr<Platform::RenderTexture> outputTexture);
    void StoreFirstFrame(const std::string& name, std::shared_ptr<Platform::Texture2D> texture);

    void OnPrepared(Platform::VideoPlayer& source);
    void OnFrameReady(Platform::VideoPlayer& source, int frame);
    void OnLoopPointReached(Platform::VideoPlayer& source);

    std::shared_ptr<Platform::VideoPlayer> _player;
    std::shared_ptr<Platform::RenderTexture> _outputRenderTexture;
    std::shared_ptr<Platform::UI::Element> _videoImage;
    std::map<std::string, std::shared_ptr<VideoEntry>, std::less<>> _preparedEntries;
    int _width { 750 };
    int _height { 1080 };
};
