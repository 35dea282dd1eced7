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
    // power loss: the bytes go into a new file of a unique name beside it (0644 under the umask,
    // never opened through a symlink), which is flushed to the disk and renamed over it; a symlink
    // under the name is replaced, not followed. On failure the file is as it was and no temporary
    // file is left.
    static void WriteAllBytesAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
    // The file's length in bytes.
    static std::uintmax_t Length(const std::filesystem::path& path);
    // Deletes a file; false when there was none.
    static bool Delete(const std::filesystem::path& path);

    // Creates a file that must not exist yet, readable only by the user, with exactly these bytes.
    // Never follows a symlink and never opens what someone else put there; a file it could not
    // finish is removed again.
    static void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Copies a regular file into a new file as WriteNewFile does, with the permissions the umask
    // allows, and has it on the disk before returning.
    static void CopyToNewFile(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames a file without replacing anything: false when `to` exists already.
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Has the folder's entries (a file just renamed into it) on the disk.
    static void SyncFolder(const std::filesystem::path& path);
};

} // namespace Platform
