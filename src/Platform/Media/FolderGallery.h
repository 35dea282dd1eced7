#pragma once

#include "Platform/Media/IGallery.h"

#include <filesystem>

namespace Platform {

// A gallery kept in a folder: an album is the folder <root>/<album>/. A save never replaces an
// item: a name that is taken gets " (1)", " (2)"... before its extension. A picture reaches the
// album whole or not at all (written under a hidden name, flushed, then renamed). Answers and
// save results come through the main-thread queue, in the next frame.
class FolderGallery final : public IGallery {
public:
    explicit FolderGallery(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }
    // The answer every permission request gets; saving needs Granted.
    GalleryPermission Permission() const { return _permission; }
    void SetPermission(GalleryPermission permission) { _permission = permission; }

    void RequestImageWritePermission(std::function<void(GalleryPermission)> answer) override;
    // Refuses (std::invalid_argument) an album or file name that is empty or is not a single plain
    // name inside the album (a separator, "." or ".."). A missing file, a save without Granted or
    // a failed copy calls back with false and no path, after an error line with the reason.
    void SaveImage(const std::filesystem::path& file, std::string_view album, std::string_view fileName, SaveCallback done) override;

private:
    std::filesystem::path _root;
    GalleryPermission _permission { GalleryPermission::Denied };
};

} // namespace Platform
