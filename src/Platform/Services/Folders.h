#pragma once

#include <filesystem>

namespace Platform {

// The app's folders. Each is rooted where a setting (or a test) puts it:
// - persistent data: the user's data, kept across runs ($XDG_DATA_HOME/kelvarra, else
//   ~/.local/share/kelvarra);
// - temporary cache: files needed only for a moment, in a folder of this process alone
//   (<system temp>/kelvarra-XXXXXX, made by mkdtemp with mode 0700);
// - packaged data: read-only data shipped with the app (the build's data folder).
// The persistent and temporary folders are created when they are first asked for; a set folder
// that cannot be made is still returned, and the file operation that needs it reports the
// failure. The private temporary folder is never replaced by a shared one: when it cannot be
// made, TemporaryCachePath throws std::filesystem::filesystem_error with the reason.
// Safe on any thread.
class Folders {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
    static std::filesystem::path PackagedDataPath();

    // An empty path restores the default.
    static void SetPersistentDataPath(std::filesystem::path path);
    // The persistent data folder as it was set; empty for the default. Creates nothing.
    static std::filesystem::path PersistentDataPathSetting();
    static void SetTemporaryCachePath(std::filesystem::path path);
    static void SetPackagedDataPath(std::filesystem::path path);

    static std::filesystem::path DefaultPersistentDataPath();
    // The fixed name <system temp>/kelvarra, which only the home-less data folder falls back to.
    static std::filesystem::path DefaultTemporaryCachePath();
};

} // namespace Platform
