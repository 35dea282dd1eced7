#include "Platform/Services/Folders.h"

#include <cstdlib>
#include <mutex>
#include <optional>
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

fs::path Folders::DefaultTemporaryCachePath()
{
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    return temp / "kelvarra";
}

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
        roots.Temporary = DefaultTemporaryCachePath();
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
