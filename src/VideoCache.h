#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/SingleInstance.h"
#include "VideoPlayback.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Platform::UI {
class Element;
}

struct VideoEntry;
struct VideoSequence;

// Plays the tutorial videos inside a UI element. One player renders every clip into one target;
// one image element shows a clip's placeholder until the clip's first frame, then the live target.
// The loading scene holds it; it keeps a single instance that survives scene loads. Main thread.
class VideoCache final : public Platform::SceneObject, public Platform::SingleInstance<VideoCache> {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    // After set-up these change only the size that the next SetVisualElement gives its container.
    void SetWidth(int width) { _width = width; }
    void SetHeight(int height) { _height = height; }

    // Runs at creation: the target, the player and the image element.
    void Setup();
    // Moves the image into the element (the page keeps owning it) and sizes the element.
    void SetVisualElement(const std::shared_ptr<Platform::UI::Element>& element);

    void PrepareVideo(const std::shared_ptr<const VideoSequence>& videoSequence);
    // Prepares a copy of the entry under its clip name, so a captured placeholder never reaches
    // the authored asset.
    void PrepareVideo(const std::shared_ptr<const VideoEntry>& entry);
    // Registers the entry under the name and captures a placeholder when it has none. A name that
    // is already prepared keeps its first entry.
    void PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry);
    // Captures the clip's first frame, at the clip's size, into the placeholder of the entry
    // registered under the name, once a short-lived second player has rendered it.
    void SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry);
    void PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries);

    // The start clip once, then the loop clip; or the loop clip alone.
    void Play(const std::shared_ptr<const VideoSequence>& videoSequence);
    void Play(const std::shared_ptr<const VideoEntry>& videoEntry);
    // Shows the prepared entry's placeholder and prepares its clip; playback starts once prepared.
    void Play(std::string_view videoName);
    void Pause();

    // At the end of every pass of the playing clip.
    Platform::Event<> OnVideoCompleted;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class Platform::GameObject;
    VideoCache() = default;

    void Cleanup();
    void DropPendingSwitch();

    // The player, its target, the image and the prepared entries.
    VideoPlayback _playback { OnVideoCompleted };
    std::weak_ptr<Platform::UI::Element> _containerElement;
    int _width { 750 };
    int _height { 1080 };
    // The start-to-loop switch of the last sequence played with a start clip, while armed. The
    // serial tells a switch that was dropped during a raise that it is no longer the current one.
    Platform::EventSubscription _pendingSwitch;
    std::uint64_t _pendingSwitchSerial { 0 };
};
