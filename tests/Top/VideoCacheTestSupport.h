#pragma once

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Services/FileSystem.h"
#include "Support/VideoFrameCode.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/ITexture.h"
#include "UserInterface/Kelvarra/VideoEntry.h"
#include "UserInterface/Kelvarra/VideoSequence.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

inline std::shared_ptr<VideoEntry> MakeEntry(std::shared_ptr<const Platform::VideoClip> clip,
    std::shared_ptr<Platform::Texture2D> placeholder = nullptr)
{
    return std::make_shared<VideoEntry>(VideoEntry { std::move(clip), std::move(placeholder) });
}

inline std::shared_ptr<VideoSequence> MakeSequence(std::shared_ptr<VideoEntry> start, std::shared_ptr<VideoEntry> loop)
{
    return std::make_shared<VideoSequence>(VideoSequence { start != nullptr, std::move(start), std::move(loop) });
}

// The authored placeholder picture of a tutorial clip, as the tutorial assets would load it.
inline std::shared_ptr<Platform::Texture2D> AuthoredPlaceholder(std::string_view clipName)
{
    const auto bytes = Platform::ResourceStore::ReadBytes("Images/VideoPlaceholder_" + std::string(clipName) + ".png");
    const auto image = bytes ? Platform::PngCodec::Decode(*bytes) : std::nullopt;
    if (!image || image->Channels != 3) {
        throw std::runtime_error("no RGB placeholder for " + std::string(clipName));
    }
    auto texture = Platform::Texture2D::Create(image->Width, image->Height, Platform::TextureFormat::RGB24);
    texture->LoadRawData(image->Pixels);
    return texture;
}

inline int LiveObjectsNamed(std::string_view name)
{
    const auto objects = Platform::FrameLoop::Instance().GameObjects();
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
        [&](const auto& object) { return object->Name() == name && !object->IsDestroyed(); }));
}

// The frame of the clip that a background shows: a live render target or a captured texture.
inline std::optional<int> FrameShown(const std::shared_ptr<Platform::ITexture>& picture, std::string_view clipName)
{
    if (const auto target = std::dynamic_pointer_cast<Platform::RenderTexture>(picture)) {
        return Testing::VideoFrameCode::FrameOf(*target, clipName);
    }
    if (const auto texture = std::dynamic_pointer_cast<Platform::Texture2D>(picture)) {
        return Testing::VideoFrameCode::FrameOf(*texture, clipName);
    }
    return std::nullopt;
}

// Whether a live render target shows frame `index` of the clip's file, decoded and scaled to its
// size as a player shows it. For clips that carry no frame code, such as the tutorial's.
inline bool ShowsFileFrame(const std::shared_ptr<Platform::ITexture>& picture, const Platform::VideoClip& clip, int index)
{
    const auto target = std::dynamic_pointer_cast<Platform::RenderTexture>(picture);
    if (!target) {
        return false;
    }
    std::string error;
    const auto decoder = Platform::VideoDecoder::Open(Platform::FileSystem::ReadAllBytes(clip.File()), error);
    while (decoder && decoder->Position() < index && decoder->Next(error)) {
    }
    if (!decoder || decoder->Position() != index) {
        return false;
    }
    std::vector<std::uint8_t> expected(target->Pixels().size());
    decoder->Copy(expected, target->Width(), target->Height());
    return std::ranges::equal(expected, target->Pixels());
}

} // namespace Testing
