#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Platform {

// The few whole-file operations the app needs. Failures throw std::filesystem::filesystem_error
// naming the path and the system's reason; Exists never throws. Safe on any thread.
class FileSystem {
public:
    // True for an existing regular file or folder.
    static bool Exists(const std::filesystem::path& path);
    // Creates the folder and its missing parents; an existing folder is fine.
    static void CreateDirectory(const std::filesystem::path& path);
    // Creates or replaces the file with exactly these bytes.
    static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Creates or replaces the file so that it is never seen half-written, also after a crash or a
    // power loss: the bytes go into a new file of a unique name beside it, which is flushed to the
    // disk and renamed over it. On failure the file is as it was and no temporary file is left.
    static void WriteAllBytesAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
    // The file's length in bytes.
    static std::uintmax_t Length(const std::filesystem::path& path);
    // Deletes a file; false when there was none.
    static bool Delete(const std::filesystem::path& path);
};

} // namespace Platform
