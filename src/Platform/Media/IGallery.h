#pragma once

#include "Platform/Media/GalleryPermission.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The phone's photo gallery.
class IGallery {
public:
    // Success, and the saved item's path (none when there is none).
    using SaveCallback = std::function<void(bool success, const std::optional<std::string>& path)>;

    virtual ~IGallery() = default;

    // Asks for write access to the gallery's images; the answer comes later, on the main thread.
    virtual void RequestImageWritePermission(std::function<void(GalleryPermission)> answer) = 0;

    // Copies an existing image file into the album under the file name and calls `done` exactly
    // once, later, on the main thread; the file is not read after that. Throws for a call it
    // refuses (then `done` is never called).
    virtual void SaveImage(const std::filesystem::path& file, std::string_view album, std::string_view fileName, SaveCallback done) = 0;
};

} // namespace Platform
