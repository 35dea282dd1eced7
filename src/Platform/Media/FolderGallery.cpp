#include "Platform/Media/FolderGallery.h"

#include "Platform/Core/MainThread.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace Platform {

namespace {

bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

// The file name itself when it is free, else the first free "stem (n).ext".
std::filesystem::path FreePath(const std::filesystem::path& folder, const std::filesystem::path& fileName)
{
    std::filesystem::path candidate = folder / fileName;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(candidate, error); ++n) {
        candidate = folder / fmt::format("{} ({}){}", fileName.stem().string(), n, fileName.extension().string());
    }
    return candidate;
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
                         granted = _permission == GalleryPermission::Granted, done = std::move(done)] {
        std::optional<std::string> saved;
        std::error_code error;
        if (granted && std::filesystem::is_regular_file(file, error)) {
            std::filesystem::create_directories(folder, error);
            const std::filesystem::path target = FreePath(folder, fileName);
            if (std::filesystem::copy_file(file, target, std::filesystem::copy_options::none, error)) {
                saved = target.string();
            }
        }
        if (done) {
            done(saved.has_value(), saved);
        }
    });
}

} // namespace Platform
