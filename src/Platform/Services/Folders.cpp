#include "Platform/Services/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

struct Roots {
    std::mutex Mutex;
    std::optional<fs::path> Persistent;
    std::optional<fs::path> Temporary;
    std::optional<fs::path> Packaged;
    // This process's own temporary folder, once made.
    std::optional<fs::path> Private;
};

Roots& TheRoots()
{
    static Roots* roots = new Roots();
    return *roots;
}

// An absolute path from the environment, or none (the XDG rules ignore relative ones).
std::optional<fs::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    fs::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::optional<fs::path> HomeFolder()
{
    if (auto home = AbsoluteFromEnvironment("HOME")) {
        return home;
    }
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        fs::path path(found->pw_dir);
        if (path.is_absolute()) {
            return path;
        }
    }
    return std::nullopt;
}

fs::path Ensured(fs::path path)
{
    std::error_code ignored;
    fs::create_directories(path, ignored);
    return path;
}

fs::path SystemTemporaryFolder()
{
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : temp;
}

// Made by mkdtemp, mode 0700, straight in the system's temporary folder: no other user can have
// made it first, plant anything in it or read it, and two processes never share one. Empty (it
// holds only files of a moment) it is removed when the process ends.
fs::path PrivateFolder(Roots& roots)
{
    std::error_code error;
    if (roots.Private && fs::is_directory(fs::symlink_status(*roots.Private, error))) {
        return *roots.Private;
    }
    std::string pattern = (SystemTemporaryFolder() / "kelvarra-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("cannot make a private temporary folder", fs::path(pattern), std::error_code(errno, std::generic_category()));
    }
    if (!roots.Private) {
        std::atexit([] {
            std::error_code ignored;
            if (const auto made = TheRoots().Private) {
                fs::remove(*made, ignored);
            }
        });
    }
    roots.Private = fs::path(pattern);
    return *roots.Private;
}

} // namespace

fs::path Folders::DefaultPersistentDataPath()
{
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
        return *dataHome / "kelvarra";
    }
    if (auto home = HomeFolder()) {
        return *home / ".local" / "share" / "kelvarra";
    }
    // No home at all (a bare service account): keep the data beside the temporary files.
    return DefaultTemporaryCachePath() / "data";
}

fs::path Folders::DefaultTemporaryCachePath() { return SystemTemporaryFolder() / "kelvarra"; }

fs::path Folders::PersistentDataPath()
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    if (!roots.Persistent) {
        roots.Persistent = DefaultPersistentDataPath();
    }
    return Ensured(*roots.Persistent);
}

fs::path Folders::TemporaryCachePath()
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    if (!roots.Temporary) {
        return PrivateFolder(roots);
    }
    return Ensured(*roots.Temporary);
}

fs::path Folders::PackagedDataPath()
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    return roots.Packaged.value_or(fs::path(KELVARRA_PACKAGED_DIR));
}

void Folders::SetPersistentDataPath(fs::path path)
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    roots.Persistent = path.empty() ? std::nullopt : std::optional<fs::path>(std::move(path));
}

fs::path Folders::PersistentDataPathSetting()
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    return roots.Persistent.value_or(fs::path());
}

void Folders::SetTemporaryCachePath(fs::path path)
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    roots.Temporary = path.empty() ? std::nullopt : std::optional<fs::path>(std::move(path));
}

void Folders::SetPackagedDataPath(fs::path path)
{
    Roots& roots = TheRoots();
    std::lock_guard lock(roots.Mutex);
    roots.Packaged = path.empty() ? std::nullopt : std::optional<fs::path>(std::move(path));
}

} // namespace Platform
