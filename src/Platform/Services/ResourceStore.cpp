/*
 * Turns content names into paths below a replaceable root folder and reads or lists what is there.
 * Names pass the same text check before they touch the disk, and both readers go through Resolve.
 * Refused names and missing files give an empty optional, or an empty list for a folder.
 */
#include "Platform/Services/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Platform {

namespace fs = std::filesystem;

namespace {

fs::path& RootPath()
{
    static fs::path root = KELVARRA_CONTENT_DIR;
    return root;
}

} // namespace

const fs::path& ResourceStore::Root() { return RootPath(); }

void ResourceStore::SetRoot(fs::path root) { RootPath() = std::move(root); }

bool ResourceStore::IsSafeName(std::string_view name)
{
    // A NUL would cut the path short in system calls, and a backslash is an ordinary character on
    // POSIX, so it would hide ".." from the check by parts.
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    // Compares whole parts: "a/../b" is refused, "a..b" passes. An empty name passes too and
    // stands for the root itself.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

std::optional<fs::path> ResourceStore::Resolve(std::string_view name)
{
    if (!IsSafeName(name)) {
        return std::nullopt;
    }
    fs::path full = Root() / fs::path(name);
    std::error_code error;
    // With an error code, a failed lookup answers false instead of throwing.
    if (!fs::is_regular_file(full, error)) {
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> ResourceStore::ReadText(std::string_view name)
{
    const auto path = Resolve(name);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<unsigned char>> ResourceStore::ReadBytes(std::string_view name)
{
    const auto path = Resolve(name);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ResourceStore::ListFolder(std::string_view folder, std::string_view extension)
{
    std::vector<std::string> names;
    if (!IsSafeName(folder)) {
        return names;
    }
    std::error_code error;
    // A folder that can't be opened gives no names; an error while stepping ends the list with
    // those found so far.
    for (fs::directory_iterator it(Root() / fs::path(folder), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const fs::path& file = it->path();
        // The extension is compared with its dot, so "json" matches nothing.
        if (!extension.empty() && file.extension() != extension) {
            continue;
        }
        // Keeps the folder in front, so a listed name can go straight to ReadText or ReadBytes.
        names.push_back((fs::path(folder) / file.filename()).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Platform
