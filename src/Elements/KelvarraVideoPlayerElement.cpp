#include "Elements/KelvarraVideoPlayerElement.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/ElementFactory.h"
#include "Platform/UI/LayoutAttributes.h"
#include "UserInterface/Kelvarra/VideoEntry.h"

using Platform::Log;
using Platform::UI::Length;

KelvarraVideoPlayerElement::KelvarraVideoPlayerElement()
{
    _outputRenderTexture = CreateRenderTexture(_width, _height);
    _player = CreateVideoPlayer(_outputRenderTexture);
    Style().Width = Length::Px(static_cast<float>(_width));
    Style().Height = Length::Px(static_cast<float>(_height));
}

std::shared_ptr<KelvarraVideoPlayerElement> KelvarraVideoPlayerElement::Create()
{
    std::shared_ptr<KelvarraVideoPlayerElement> element(new KelvarraVideoPlayerElement());
    element->Initialise();
    return element;
}

void KelvarraVideoPlayerElement::Initialise()
{
    std::weak_ptr<KelvarraVideoPlayerElement> weak = std::static_pointer_cast<KelvarraVideoPlayerElement>(shared_from_this());
    _player->OnFrameReady.Subscribe([weak](Platform::VideoPlayer& source, int frame) {
        if (const auto element = weak.lock()) {
            element->OnFrameReady(source, frame);
        }
    });
    _player->OnLoopPointReached.Subscribe([weak](Platform::VideoPlayer& source) {
        if (const auto element = weak.lock()) {
            element->OnLoopPointReached(source);
        }
    });
    _player->OnPrepareCompleted.Subscribe([weak](Platform::VideoPlayer& source) {
        if (const auto element = weak.lock()) {
            element->OnPrepared(source);
        }
    });

    _videoImage = Element::Create();
    auto& style = _videoImage->Style();
    style.Width = Length::Percent(100);
    style.Height = Length::Percent(100);
    style.Position = Platform::UI::PositionStyle::Relative;
    style.BorderTopLeftRadius = 20.0f;
    style.BorderTopRightRadius = 20.0f;
    style.BorderBottomLeftRadius = 20.0f;
    style.BorderBottomRightRadius = 20.0f;
    Add(_videoImage);
}

KelvarraVideoPlayerElement::~KelvarraVideoPlayerElement()
{
    // Engine objects: released here, on the main thread, once.
    if (_player) {
        if (const auto holder = _player->Holder()) {
            holder->DestroyImmediate();
        }
    }
    _outputRenderTexture.reset();
    _preparedEntries.clear();
}

void KelvarraVideoPlayerElement::Register()
{
    Platform::UI::ElementFactory::Register("KelvarraVideoPlayerElement",
        [](const Platform::UI::LayoutAttributes& attributes) -> std::shared_ptr<Platform::UI::Element> {
            auto element = Create();
            if (const auto width = attributes.GetInt("width")) {
                element->SetWidth(*width);
            }
            if (const auto height = attributes.GetInt("height")) {
                element->SetHeight(*height);
            }
            return element;
        });
}

std::shared_ptr<Platform::RenderTexture> KelvarraVideoPlayerElement::CreateRenderTexture(int width, int height)
{
    return Platform::RenderTexture::Create(width, height);
}

std::shared_ptr<Platform::VideoPlayer> KelvarraVideoPlayerElement::CreateVideoPlayer(std::shared_ptr<Platform::RenderTexture> outputTexture)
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

Platform::EventSubscription KelvarraVideoPlayerElement::SubscribeVideoCompleted(Platform::Event<>::Handler handler)
{
    return OnVideoCompleted.Subscribe(std::move(handler));
}

void KelvarraVideoPlayerElement::PrepareVideo(const std::shared_ptr<const VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    PrepareVideo(entry->VideoClip->Name(), std::make_shared<VideoEntry>(*entry));
}

void KelvarraVideoPlayerElement::PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        return;
    }
    Log::Info("[KVVideoPlayerElement] Preapring VideoEntry for name: " + std::string(name));
    // Keeping the first entry lets a caller prepare a list with repeated clips without failing.
    if (_preparedEntries.contains(name)) {
        Log::Warning("[KVVideoPlayerElement] VideoEntry already prepared for name " + std::string(name) + "; keeping the first.");
        return;
    }
    _preparedEntries.emplace(std::string(name), entry);
    if (!entry->LoadingPlaceHolder) {
        SaveFirstFrame(name, entry);
    }
}

void KelvarraVideoPlayerElement::SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    if (!entry || !entry->VideoClip) {
        Log::Error("Trying to save first frame for VideoEntry with no VideoClip");
        return;
    }
    const auto& clip = entry->VideoClip;
    const auto player = CreateVideoPlayer(CreateRenderTexture(clip->Width(), clip->Height()));
    player->SetClip(clip);
    std::weak_ptr<KelvarraVideoPlayerElement> weak = std::static_pointer_cast<KelvarraVideoPlayerElement>(shared_from_this());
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
        // A capture that ends after its element is discarded has nowhere to store its picture.
        if (const auto element = weak.lock()) {
            element->StoreFirstFrame(name, std::move(texture));
        }
    });
    player->Play();
}

void KelvarraVideoPlayerElement::StoreFirstFrame(const std::string& name, std::shared_ptr<Platform::Texture2D> texture)
{
    const auto it = _preparedEntries.find(name);
    if (it == _preparedEntries.end()) {
        Log::Warning("Trying to save first frame for invalid VideoEntry: " + name);
        return;
    }
    it->second->LoadingPlaceHolder = std::move(texture);
}

void KelvarraVideoPlayerElement::PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries)
{
    for (const auto& entry : entries) {
        PrepareVideo(std::shared_ptr<const VideoEntry>(entry));
    }
}

void KelvarraVideoPlayerElement::Play(const std::shared_ptr<const VideoEntry>& videoEntry)
{
    Play(videoEntry && videoEntry->VideoClip ? std::string_view(videoEntry->VideoClip->Name()) : std::string_view());
}

void KelvarraVideoPlayerElement::Play(std::string_view videoName)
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

void KelvarraVideoPlayerElement::OnPrepared(Platform::VideoPlayer& source) { source.Play(); }

void KelvarraVideoPlayerElement::OnFrameReady(Platform::VideoPlayer&, int frame)
{
    if (frame == 0) {
        _videoImage->Style().BackgroundImage = _outputRenderTexture;
        _videoImage->MarkDirtyRepaint();
    }
}

void KelvarraVideoPlayerElement::OnLoopPointReached(Platform::VideoPlayer&) { OnVideoCompleted.Raise(); }
