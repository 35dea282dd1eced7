/*
 * Tests the two folders by using them: each is created if missing, then a trial file is made in it
 * and removed. The data folder goes first because the default gallery lies inside it; the first
 * problem found is the one returned.
 */
#include "app/FolderCheck.h"

#include "Platform/Services/Folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace Kelvarra {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> Unusable(std::string_view what, const fs::path& folder)
{
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(folder, error);
    if (error) {
        return fmt::format("The {} '{}' cannot be made: {}", what, folder.string(), error.message());
    }
    if (!fs::is_directory(folder, error)) {
        return fmt::format("The {} '{}' is not a folder", what, folder.string());
    }
    // A trial file says more than the permission bits (a read-only mount, a full disk's quota, root).
    std::string probe = (folder / ".kelvarra-write-check-XXXXXX").string();
    // mkstemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // buffer; unlink then reads the real name from it.
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    const int file = mkstemp(name.data());
    if (file < 0) {
        return fmt::format("The {} '{}' cannot be written: {}", what, folder.string(), std::strerror(errno));
    }
    // Closed and removed at once, so a passing check leaves no open descriptor or trial file.
    close(file);
    unlink(name.data());
    return std::nullopt;
}

} // namespace

std::optional<std::string> FolderCheck::Problem(const VisitOptions& options)
{
    const fs::path data = options.DataFolder.empty() ? Platform::Folders::DefaultPersistentDataPath() : options.DataFolder;
    if (auto problem = Unusable("data folder", data)) {
        return problem;
    }
    const fs::path gallery = options.GalleryFolder.empty() ? data / "Gallery" : options.GalleryFolder;
    return Unusable("gallery folder", gallery);
}

} // namespace Kelvarra
