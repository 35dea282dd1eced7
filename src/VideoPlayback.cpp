/*
 * Drives one looping player that renders into one target, and shows either a placeholder or that
 * target in one image element. After Start has built these, Play looks up a prepared entry, shows
 * its placeholder and prepares the clip; OnPrepared starts it, and OnFrameReady swaps in the live
 * target. Missing placeholders are captured by short-lived players of their own, which deliver the
 * picture to the prepared entry by name. Release drops the main player, which also tells a late
 * capture to discard its picture.
 */
#include "VideoPlayback.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Element.h"
#include "UserInterface/Kelvarra/VideoEntry.h"

using Platform::Log;
using Platform::UI::Length;

// Has to run before Play can work. The self pointer is set first because the handlers below copy
// it when they subscribe, and captures copy it later.
void VideoPlayback::Start(const std::shared_ptr<const void>& owner, int width, int height)
{
    // Locking this pointer keeps the owner, and so this member, alive.
    _self = std::shared_ptr<VideoPlayback>(owner, this);
    _outputRenderTexture = CreateRenderTexture(width, height);
    _player = CreateVideoPlayer(_outputRenderTexture);

    // The handlers hold a weak pointer, so the subscriptions do not keep the owner alive, and an
    // event raised after the owner is gone does nothing.
    _player->OnFrameReady.Subscribe([weak = _self](Platform::VideoPlayer& source, int frame) {
        if (const auto self = weak.lock()) {
            self->OnFrameReady(source, frame);
        }
    });
    _player->OnLoopPointReached.Subscribe([weak = _self](Platform::VideoPlayer& source) {
        if (const auto self = weak.lock()) {
            self->OnLoopPointReached(source);
        }
    });
    _player->OnPrepareCompleted.Subscribe([weak = _self](Platform::VideoPlayer& source) {
        if (const auto self = weak.lock()) {
            self->OnPrepared(source);
        }
    });

    _videoImage = Platform::UI::Element::Create();
    auto& style = _videoImage->Style();
    style.Width = Length::Percent(100);
    style.Height = Length::Percent(100);
    style.Position = Platform::UI::PositionStyle::Relative;
    style.BorderTopLeftRadius = 20.0f;
    style.BorderTopRightRadius = 20.0f;
    style.BorderBottomLeftRadius = 20.0f;
    style.BorderBottomRightRadius = 20.0f;
}

void VideoPlayback::Release()
{
    if (_player) {
        if (const auto holder = _player->Holder()) {
            // The player sits on an object of its own that is kept across scene loads, so it does
            // not go away with the owner and has to be destroyed here.
            holder->DestroyImmediate();
        }
        _player.reset();
    }
    _outputRenderTexture.reset();
    _preparedEntries.clear();
}

std::shared_ptr<Platform::RenderTexture> VideoPlayback::CreateRenderTexture(int width, int height)
{
    return Platform::RenderTexture::Create(width, height);
}

// Builds the main player and the capture players alike; they differ only in the target passed in
// and the handlers that are added afterwards.
std::shared_ptr<Platform::VideoPlayer> VideoPlayback::CreateVideoPlayer(std::shared_ptr<Platform::RenderTexture> outputTexture)
{
    const auto object = Platform::GameObject::Create("VideoPlayer");
    object->KeepAcrossSceneLoads();
    auto player = object->AddComponent<Platform::VideoPlayer>();
    player->RenderMode = Platform::VideoRenderMode::RenderTexture;
    player->TargetTexture = std::move(outputTexture);
    // Looping carries the player past the end of a clip, so a start clip would repeat if nobody
    // switched to another clip.
    player->IsLooping = true;
    player->WaitForFirstFrame = true;
    // Both the swap to the live target and the placeholder capture wait for frame 0 through these
    // events.
    player->SendFrameReadyEvents = true;
    player->PlayOnAwake = false;
    player->SkipOnDrop = false;
    return player;
}

void VideoPlayback::PrepareVideo(const std::shared_ptr<const VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    // A copy, so a captured placeholder never reaches the authored asset.
    PrepareVideo(entry->VideoClip->Name(), std::make_shared<VideoEntry>(*entry));
}

void VideoPlayback::PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    Log::Info("[KVVideoPlayerElement] Preapring VideoEntry for name: " + std::string(name));
    // A second entry under a prepared name would have to replace the first or fail; both would
    // break a caller that prepares a list with repeated clips, as the loading screen does.
    if (_preparedEntries.contains(name)) {
        Log::Warning("[KVVideoPlayerElement] VideoEntry already prepared for name " + std::string(name) + "; keeping the first.");
        return;
    }
    // Registered before the capture starts, because StoreFirstFrame looks the entry up by this
    // name once the frame arrives.
    _preparedEntries.emplace(std::string(name), entry);
    if (!entry->LoadingPlaceHolder) {
        SaveFirstFrame(name, entry);
    }
}

void VideoPlayback::SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        Log::Error("Trying to save first frame for VideoEntry with no VideoClip");
        return;
    }
    const auto& clip = entry->VideoClip;
    // A separate player and target leave the clip on screen undisturbed and make the picture
    // independent of the display size: a 1920 by 1080 clip gives a 1920 by 1080 placeholder, even
    // if the main target is 750 by 1080.
    const auto player = CreateVideoPlayer(CreateRenderTexture(clip->Width(), clip->Height()));
    player->SetClip(clip);
    player->OnFrameReady.Subscribe([weak = _self, name = std::string(name)](Platform::VideoPlayer& source, int frame) {
        if (frame != 0) {
            return;
        }
        const auto target = source.TargetTexture;
        auto texture = Platform::Texture2D::Create(target->Width(), target->Height(), Platform::TextureFormat::RGBA32);
        // The active target is shared state, so the former one is remembered here and put back
        // once the pixels are read.
        const auto previous = Platform::RenderTexture::Active();
        Platform::RenderTexture::SetActive(target);
        texture->LoadRawData(Platform::RenderTexture::Active()->Pixels());
        Platform::RenderTexture::SetActive(previous);
        source.TargetTexture.reset();
        // One frame is all a capture needs; without this the looping player and its object would
        // stay alive.
        if (const auto holder = source.Holder()) {
            holder->DestroyImmediate();
        }
        // A capture that ends after its owner is gone, or let go of this playback, has nowhere
        // to store its picture.
        if (const auto self = weak.lock(); self && self->_player) {
            self->StoreFirstFrame(name, std::move(texture));
        }
    });
    player->Play();
}

void VideoPlayback::StoreFirstFrame(const std::string& name, std::shared_ptr<Platform::Texture2D> texture)
{
    // The picture goes to whichever entry is registered under the name, which need not be the one
    // given to SaveFirstFrame. A direct call with a name that was never prepared ends in this
    // warning.
    const auto it = _preparedEntries.find(name);
    if (it == _preparedEntries.end()) {
        Log::Warning("Trying to save first frame for invalid VideoEntry: " + name);
        return;
    }
    it->second->LoadingPlaceHolder = std::move(texture);
}

void VideoPlayback::PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries)
{
    for (const auto& entry : entries) {
        // The conversion to a const entry selects the overload that stores a copy under the clip's
        // name, so the entries in the list stay unchanged.
        PrepareVideo(std::shared_ptr<const VideoEntry>(entry));
    }
}

void VideoPlayback::Play(const std::shared_ptr<const VideoEntry>& videoEntry)
{
    // A missing entry or clip becomes an empty name, which the overload below reports and ignores.
    Play(videoEntry && videoEntry->VideoClip ? std::string_view(videoEntry->VideoClip->Name()) : std::string_view());
}

void VideoPlayback::Play(std::string_view videoName)
{
    if (videoName.empty()) {
        Log::Error("Video name is null or empty");
        return;
    }
    if (!_player || _player->IsDestroyed()) {
        Log::Error("[KVVideoPlayerElement] Player not initialised.");
        return;
    }
    const auto it = _preparedEntries.find(videoName);
    if (it == _preparedEntries.end()) {
        Log::Error("[KVVideoPlayerElement] No VideoEntry prepared for name " + std::string(videoName) + ".");
        return;
    }
    const auto& entry = it->second;
    if (entry->LoadingPlaceHolder) {
        _videoImage->Style().BackgroundImage = entry->LoadingPlaceHolder;
        _videoImage->MarkDirtyRepaint();
    } else {
        // The placeholder may still be on its way from a capture. The clip is prepared all the
        // same, and the image keeps its former background until frame 0.
        Log::Error("[KVVideoPlayerElement] VideoEntry does not have a LoadingPlaceHolder.");
    }
    _player->SetClip(entry->VideoClip);
    _player->Prepare();
}

void VideoPlayback::Pause()
{
    if (_player) {
        _player->Pause();
    }
}

void VideoPlayback::OnPrepared(Platform::VideoPlayer& source) { source.Play(); }

void VideoPlayback::OnFrameReady(Platform::VideoPlayer&, int frame)
{
    if (frame == 0) {
        // Later frames are drawn into this same target, so setting the background at frame 0 is
        // enough.
        _videoImage->Style().BackgroundImage = _outputRenderTexture;
        _videoImage->MarkDirtyRepaint();
    }
}

// Comes after each pass of a looping clip, so a listener that wants a single pass must unsubscribe
// itself, as VideoCache does after a start clip.
void VideoPlayback::OnLoopPointReached(Platform::VideoPlayer&) { _completed.Raise(); }
