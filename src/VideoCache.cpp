#include "VideoCache.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Element.h"
#include "UserInterface/Kelvarra/VideoEntry.h"
#include "UserInterface/Kelvarra/VideoSequence.h"

using Platform::Log;
using Platform::UI::Length;

void VideoCache::OnCreated()
{
    if (!ClaimInstance(SharedAs<VideoCache>())) {
        Holder()->DestroyImmediate();
        return;
    }
    Holder()->KeepAcrossSceneLoads();
    Setup();
}

void VideoCache::OnDestroyed() { Cleanup(); }

void VideoCache::Setup()
{
    _outputRenderTexture = CreateRenderTexture(_width, _height);
    _player = CreateVideoPlayer(_outputRenderTexture);

    std::weak_ptr<VideoCache> weak = SharedAs<VideoCache>();
    _player->OnFrameReady.Subscribe([weak](Platform::VideoPlayer& source, int frame) {
        if (const auto cache = weak.lock()) {
            cache->OnFrameReady(source, frame);
        }
    });
    _player->OnLoopPointReached.Subscribe([weak](Platform::VideoPlayer& source) {
        if (const auto cache = weak.lock()) {
            cache->OnLoopPointReached(source);
        }
    });
    _player->OnPrepareCompleted.Subscribe([weak](Platform::VideoPlayer& source) {
        if (const auto cache = weak.lock()) {
            cache->OnPrepared(source);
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

void VideoCache::Cleanup()
{
    if (_player) {
        if (const auto holder = _player->Holder()) {
            holder->DestroyImmediate();
        }
        _player.reset();
    }
    _outputRenderTexture.reset();
    _preparedEntries.clear();
}

std::shared_ptr<Platform::RenderTexture> VideoCache::CreateRenderTexture(int width, int height)
{
    return Platform::RenderTexture::Create(width, height);
}

std::shared_ptr<Platform::VideoPlayer> VideoCache::CreateVideoPlayer(std::shared_ptr<Platform::RenderTexture> outputTexture)
{
    const auto object = Platform::GameObject::Create("VideoPlayer");
    object->KeepAcrossSceneLoads();
    auto player = object->AddComponent<Platform::VideoPlayer>();
    player->RenderMode = Platform::VideoRenderMode::RenderTexture;
    player->TargetTexture = std::move(outputTexture);
    player->IsLooping = true;
    player->WaitForFirstFrame = true;
    player->SendFrameReadyEvents = true;
    player->PlayOnAwake = false;
    player->SkipOnDrop = false;
    return player;
}

void VideoCache::SetVisualElement(const std::shared_ptr<Platform::UI::Element>& element)
{
    if (!element) {
        Log::Error("[VideoCache] Trying to set null VisualElement");
        return;
    }
    if (const auto container = _containerElement.lock(); container && _videoImage && _videoImage->Parent() == container) {
        _videoImage->RemoveFromHierarchy();
    }
    _containerElement = element;
    element->Style().Width = Length::Px(static_cast<float>(_width));
    element->Style().Height = Length::Px(static_cast<float>(_height));
    if (_videoImage) {
        element->Add(_videoImage);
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

void VideoCache::PrepareVideo(const std::shared_ptr<const VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    PrepareVideo(entry->VideoClip->Name(), std::make_shared<VideoEntry>(*entry));
}

void VideoCache::PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    Log::Info("[KVVideoPlayerElement] Preapring VideoEntry for name: " + std::string(name));
    // A second entry under a prepared name would have to replace the first or fail; both would
    // break the loading screen, which prepares every page in one routine.
    if (_preparedEntries.contains(name)) {
        Log::Warning("[KVVideoPlayerElement] VideoEntry already prepared for name " + std::string(name) + "; keeping the first.");
        return;
    }
    _preparedEntries.emplace(std::string(name), entry);
    if (!entry->LoadingPlaceHolder) {
        SaveFirstFrame(name, entry);
    }
}

void VideoCache::SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        Log::Error("Trying to save first frame for VideoEntry with no VideoClip");
        return;
    }
    const auto& clip = entry->VideoClip;
    const auto player = CreateVideoPlayer(CreateRenderTexture(clip->Width(), clip->Height()));
    player->SetClip(clip);
    std::weak_ptr<VideoCache> weak = SharedAs<VideoCache>();
    player->OnFrameReady.Subscribe([weak, name = std::string(name)](Platform::VideoPlayer& source, int frame) {
        if (frame != 0) {
            return;
        }
        const auto target = source.TargetTexture;
        auto texture = Platform::Texture2D::Create(target->Width(), target->Height(), Platform::TextureFormat::RGBA32);
        const auto previous = Platform::RenderTexture::Active();
        Platform::RenderTexture::SetActive(target);
        texture->LoadRawData(Platform::RenderTexture::Active()->Pixels());
        Platform::RenderTexture::SetActive(previous);
        source.TargetTexture.reset();
        if (const auto holder = source.Holder()) {
            holder->DestroyImmediate();
        }
        // A capture that ends after its cache is gone has nowhere to store its picture.
        if (const auto cache = weak.lock(); cache && !cache->IsDestroyed()) {
            cache->StoreFirstFrame(name, std::move(texture));
        }
    });
    player->Play();
}

void VideoCache::StoreFirstFrame(const std::string& name, std::shared_ptr<Platform::Texture2D> texture)
{
    const auto it = _preparedEntries.find(name);
    if (it == _preparedEntries.end()) {
        Log::Warning("Trying to save first frame for invalid VideoEntry: " + name);
        return;
    }
    it->second->LoadingPlaceHolder = std::move(texture);
}

void VideoCache::PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries)
{
    for (const auto& entry : entries) {
        PrepareVideo(std::shared_ptr<const VideoEntry>(entry));
    }
}

void VideoCache::Play(const std::shared_ptr<const VideoSequence>& videoSequence)
{
    if (!videoSequence) {
        Log::Error("[VideoCache] Trying to play null VideoSequence");
        return;
    }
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
        if (!cache || cache->_pendingSwitchSerial != serial) {
            return;
        }
        cache->DropPendingSwitch();
        cache->Play(std::shared_ptr<const VideoEntry>(videoSequence->LoopVideoEntry));
    });
}

void VideoCache::DropPendingSwitch()
{
    _pendingSwitch.Unsubscribe();
    ++_pendingSwitchSerial;
}

void VideoCache::Play(const std::shared_ptr<const VideoEntry>& videoEntry)
{
    Play(videoEntry && videoEntry->VideoClip ? std::string_view(videoEntry->VideoClip->Name()) : std::string_view());
}

void VideoCache::Play(std::string_view videoName)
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
        Log::Error("[KVVideoPlayerElement] VideoEntry does not have a LoadingPlaceHolder.");
    }
    _player->SetClip(entry->VideoClip);
    _player->Prepare();
}

void VideoCache::Pause()
{
    if (_player) {
        _player->Pause();
    }
}

void VideoCache::OnPrepared(Platform::VideoPlayer& source) { source.Play(); }

void VideoCache::OnFrameReady(Platform::VideoPlayer&, int frame)
{
    if (frame == 0) {
        _videoImage->Style().BackgroundImage = _outputRenderTexture;
        _videoImage->MarkDirtyRepaint();
    }
}

void VideoCache::OnLoopPointReached(Platform::VideoPlayer&) { OnVideoCompleted.Raise(); }
