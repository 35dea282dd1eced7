#pragma once

#include "Elements/IKelvarraVideoPlayerElement.h"
#include "Platform/Core/Event.h"
#include "Platform/UI/Element.h"
#include "VideoPlayback.h"

#include <memory>
#include <span>
#include <string_view>

// A video element that a layout declares under its class name, with its own player, target and
// prepared entries, showing the video inside itself. It sizes itself and its target when it is
// made, so the layout's "width" and "height" change only what Width and Height report.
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

    // The player, its target, the image child and the prepared entries.
    VideoPlayback _playback { OnVideoCompleted };
    int _width { 750 };
    int _height { 1080 };
};
