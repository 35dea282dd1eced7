/*
 * Keeps the shared cache alive and passes preparing, single-clip playing and pausing on to its
 * playback member. What it adds itself is the container that holds the picture and the chaining of
 * a start clip to its loop clip. The chain hangs on OnVideoCompleted, which the playback raises at
 * the end of a pass. Clips must be prepared before Play, because the playback finds them by name.
 */
#include "VideoCache.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Element.h"
#include "UserInterface/Kelvarra/VideoEntry.h"
#include "UserInterface/Kelvarra/VideoSequence.h"

using Platform::Log;
using Platform::UI::Length;

void VideoCache::OnCreated()
{
    // Without the claim, the object destroys its own holder and leaves before Setup, so it never
    // creates a second player.
    if (!ClaimInstance(SharedAs<VideoCache>())) {
        Holder()->DestroyImmediate();
        return;
    }
    Holder()->KeepAcrossSceneLoads();
    Setup();
}

void VideoCache::OnDestroyed() { Cleanup(); }

void VideoCache::Setup() { _playback.Start(SharedAs<VideoCache>(), _width, _height); }

void VideoCache::Cleanup() { _playback.Release(); }

void VideoCache::SetVisualElement(const std::shared_ptr<Platform::UI::Element>& element)
{
    if (!element) {
        Log::Error("[VideoCache] Trying to set null VisualElement");
        return;
    }
    const auto& videoImage = _playback.Image();
    // The old container may have expired with its page, or the image may have moved elsewhere; it
    // is detached only if it is still a child of that container.
    if (const auto container = _containerElement.lock(); container && videoImage && videoImage->Parent() == container) {
        videoImage->RemoveFromHierarchy();
    }
    _containerElement = element;
    element->Style().Width = Length::Px(static_cast<float>(_width));
    element->Style().Height = Length::Px(static_cast<float>(_height));
    if (videoImage) {
        element->Add(videoImage);
    }
}

void VideoCache::PrepareVideo(const std::shared_ptr<const VideoSequence>& videoSequence)
{
    if (!videoSequence) {
        Log::Error("[VideoCache] Trying to preapre null VideoSequence");
        return;
    }
    if (videoSequence->hasStartVideo) {
        PrepareVideo(std::shared_ptr<const VideoEntry>(videoSequence->StartVideoEntry));
    }
    PrepareVideo(std::shared_ptr<const VideoEntry>(videoSequence->LoopVideoEntry));
}

void VideoCache::PrepareVideo(const std::shared_ptr<const VideoEntry>& entry) { _playback.PrepareVideo(entry); }

void VideoCache::PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry) { _playback.PrepareVideo(name, entry); }

void VideoCache::SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry) { _playback.SaveFirstFrame(name, entry); }

void VideoCache::PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries) { _playback.PrepareVideos(entries); }

void VideoCache::Play(const std::shared_ptr<const VideoSequence>& videoSequence)
{
    if (!videoSequence) {
        Log::Error("[VideoCache] Trying to play null VideoSequence");
        return;
    }
    // A switch still armed by an earlier sequence would otherwise start that sequence's loop clip
    // when this one's first pass ends.
    DropPendingSwitch();
    if (!videoSequence->hasStartVideo) {
        Play(std::shared_ptr<const VideoEntry>(videoSequence->LoopVideoEntry));
        return;
    }
    Play(std::shared_ptr<const VideoEntry>(videoSequence->StartVideoEntry));

    const std::uint64_t serial = ++_pendingSwitchSerial;
    std::weak_ptr<VideoCache> weak = SharedAs<VideoCache>();
    _pendingSwitch = OnVideoCompleted.Subscribe([weak, serial, videoSequence] {
        const auto cache = weak.lock();
        // On a new cache, the first sequence with a start clip counts to 1 by dropping and to 2 by
        // arming, so it captures 2. The next sequence makes the counter 3, and a late call for the
        // old one stops here.
        if (!cache || cache->_pendingSwitchSerial != serial) {
            return;
        }
        // Disarmed before the loop clip plays, since that clip raises the same event after its own
        // passes.
        cache->DropPendingSwitch();
        cache->Play(std::shared_ptr<const VideoEntry>(videoSequence->LoopVideoEntry));
    });
}

void VideoCache::DropPendingSwitch()
{
    _pendingSwitch.Unsubscribe();
    ++_pendingSwitchSerial;
}

void VideoCache::Play(const std::shared_ptr<const VideoEntry>& videoEntry) { _playback.Play(videoEntry); }

void VideoCache::Play(std::string_view videoName) { _playback.Play(videoName); }

void VideoCache::Pause() { _playback.Pause(); }
