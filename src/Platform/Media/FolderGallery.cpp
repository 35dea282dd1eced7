#include "Platform/Media/FolderGallery.h"

#include "Platform/Core/EnumName.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Services/FileSystem.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <unistd.h>

#include <fmt/format.h>

namespace Platform {

namespace {

bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

// The file name itself, else "stem (n).ext".
std::filesystem::path Candidate(const std::filesystem::path& folder, const std::filesystem::path& fileName, int n)
{
    if (n == 0) {
        return folder / fileName;
    }
    return folder / fmt::format("{} ({}){}", fileName.stem().string(), n, fileName.extension().string());
}

// Beyond this many items of one name the album is taken to be in a bad state.
constexpr int MaxSameName = 10000;

// The picture is written whole under a hidden name of its own, flushed to the disk and only then
// renamed into place, so that a power loss never leaves half a picture in the album. Returns the
// saved item's path; throws with the reason and the path.
std::string CopyIntoAlbum(const std::filesystem::path& file, const std::filesystem::path& album, const std::filesystem::path& fileName)
{
    static std::atomic<unsigned> copies { 0 };
    FileSystem::CreateDirectory(album);
    std::filesystem::path partial;
    for (int attempt = 0;; ++attempt) {
        partial = album / fmt::format(".{}.{}-{}.part", fileName.string(), ::getpid(), ++copies);
        try {
            FileSystem::CopyToNewFile(file, partial);
            break;
        } catch (const std::filesystem::filesystem_error& error) {
            // A leftover of an earlier process of the same id: take the next name.
            if (error.code() != std::errc::file_exists || attempt == 100) {
                throw;
            }
        }
    }
    try {
        for (int n = 0; n <= MaxSameName; ++n) {
            const std::filesystem::path target = Candidate(album, fileName, n);
            if (FileSystem::RenameNoReplace(partial, target)) {
                try {
                    FileSystem::SyncFolder(album);
                } catch (const std::exception& error) {
                    Log::Warning(fmt::format("[FolderGallery] The album's entry for '{}' may not be on the disk yet: {}", target.string(), error.what()));
                }
                return target.string();
            }
        }
        throw std::runtime_error(fmt::format("the album '{}' already holds {} items named like '{}'", album.string(), MaxSameName + 1, fileName.string()));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

} // namespace

FolderGallery::FolderGallery(std::filesystem::path root) : _root(std::move(root)) { }

void FolderGallery::RequestImageWritePermission(std::function<void(GalleryPermission)> answer)
{
    MainThread::Post([answer = std::move(answer), permission = _permission] {
        if (answer) {
            answer(permission);
        }
    });
}

void FolderGallery::SaveImage(const std::filesystem::path& file, std::string_view album, std::string_view fileName, SaveCallback done)
{
    if (!IsPlainName(album) || !IsPlainName(fileName)) {
        throw std::invalid_argument(fmt::format("The gallery refuses the album '{}' or the file name '{}'", album, fileName));
    }
    MainThread::Post([file, folder = _root / std::string(album), fileName = std::filesystem::path(std::string(fileName)),
                         permission = _permission, done = std::move(done)] {
        std::optional<std::string> saved;
        if (permission != GalleryPermission::Granted) {
            Log::Error(fmt::format("[FolderGallery] '{}' was not saved into '{}': the write permission is {}", file.string(), folder.string(),
                EnumName(permission)));
        } else {
            try {
                saved = CopyIntoAlbum(file, folder, fileName);
            } catch (const std::exception& error) {
                Log::Error(fmt::format("[FolderGallery] '{}' was not saved into '{}': {}", file.string(), folder.string(), error.what()));
            }
        }
        if (done) {
            done(saved.has_value(), saved);
        }
    });
}

} // namespace Platform
