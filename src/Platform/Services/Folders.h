#pragma once

#include <filesystem>

namespace Platform {

// The app's folders. Each is rooted where a setting (or a test) puts it:
// - persistent data: the user's data, kept across runs ($XDG_DATA_HOME/kelvarra, else
//   ~/.local/share/kelvarra);
// - temporary cache: files needed only for a moment (<system temp>/kelvarra);
// - packaged data: read-only data shipped with the app (the build's data folder).
// The persistent and temporary folders are created when they are first asked for; a folder that
// cannot be made is still returned, and the file operation that needs it reports the failure.
// Safe on any thread.
class Folders {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
    static std::filesystem::path PackagedDataPath();

    // An empty path restores the default.
    static void SetPersistentDataPath(std::filesystem::path path);
    static void SetTemporaryCachePath(std::filesystem::path path);
    static void SetPackagedDataPath(std::filesystem::path path);

    static std::filesystem::path DefaultPersistentDataPath();
    static std::filesystem::path DefaultTemporaryCachePath();
};

} // namespace Platform
