/*
 * Turns a packaged PNG into a texture: read the bytes, decode them, then load the pixels in the
 * format that matches the channel count. A missing file gives null without a log line, while the
 * failures after that share one error line.
 */
#include "UserInterface/Kelvarra/PackagedImage.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/ResourceStore.h"

#include <optional>
#include <string>

namespace KelvarraUI {

namespace {

// A count of 2, for example, has no format here, and Load treats that like a failed decode.
std::optional<Platform::TextureFormat> FormatOf(int channels)
{
    switch (channels) {
    case 1:
        return Platform::TextureFormat::R8;
    case 3:
        return Platform::TextureFormat::RGB24;
    case 4:
        return Platform::TextureFormat::RGBA32;
    default:
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<Platform::Texture2D> PackagedImage::Load(std::string_view name)
{
    const std::string file = "Images/" + std::string(name) + ".png";
    const auto bytes = Platform::ResourceStore::ReadBytes(file);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    const auto image = Platform::PngCodec::Decode(*bytes, &error);
    const auto format = image ? FormatOf(image->Channels) : std::nullopt;
    auto texture = format ? Platform::Texture2D::Create(image->Width, image->Height, *format) : nullptr;
    if (!texture || !texture->LoadRawData(image->Pixels)) {
        // When the decoder left no text, as with an unsupported channel count, the line blames the
        // fit instead.
        Platform::Log::Error(Platform::Format("[PackagedImage] The image {0} is not a PNG that can be read: {1}", file, error.empty() ? "its pixels do not fit a texture" : error));
        return nullptr;
    }
    texture->Name = std::string(name);
    return texture;
}

} // namespace KelvarraUI
