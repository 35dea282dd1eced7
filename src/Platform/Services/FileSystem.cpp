#include "Platform/Services/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error)
{
    throw fs::filesystem_error(what, path, std::error_code(error != 0 ? error : EIO, std::generic_category()));
}

// Closes the descriptor it holds however the operation ends.
struct Descriptor {
    int Fd { -1 };
    explicit Descriptor(int fd) : Fd(fd) { }
    ~Descriptor()
    {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // A failed close can be a lost write (NFS, a full disk), so it is reported.
    void Close(const fs::path& path)
    {
        const int fd = std::exchange(Fd, -1);
        if (::close(fd) != 0) {
            Fail("cannot write the file", path, errno);
        }
    }
};

// O_EXCL refuses anything already there, a dangling symlink included.
int CreateExclusive(const fs::path& path, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        Fail("cannot create the file", path, errno);
    }
    return fd;
}

// A new file of a unique, unguessable name beside `path`, as mkstemp makes one, but with the
// permissions a new file normally gets (0644 under the umask). O_EXCL refuses whatever another
// user planted under the name, so that name is passed over.
int CreateTemporaryBeside(const fs::path& path, std::string& temporary)
{
    static std::atomic<std::uint64_t> counter { 0 };
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t tag = 0;
        if (::getrandom(&tag, sizeof tag, 0) != static_cast<ssize_t>(sizeof tag)) {
            tag = (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter;
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(tag & 0xFFFFFFFFFFFFull));
        temporary = path.string() + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    Fail("cannot create a temporary file beside", path, errno);
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write the file", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Runs `fill` on a file just created with O_EXCL; the file is ours, so a failure may remove it.
template <typename Fill>
void FillNewFile(const fs::path& path, mode_t mode, Fill&& fill)
{
    Descriptor out(CreateExclusive(path, mode));
    try {
        fill(out.Fd);
        out.Close(path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

} // namespace

bool FileSystem::Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

void FileSystem::CreateDirectory(const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        throw fs::filesystem_error("cannot create the folder", path, error);
    }
    if (!fs::is_directory(path, error)) {
        Fail("cannot create the folder", path, ENOTDIR);
    }
}

void FileSystem::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Fail("cannot open the file for writing", path, errno);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        Fail("cannot write the file", path, errno);
    }
}

void FileSystem::WriteAllBytesAtomically(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::string temporary;
    Descriptor out(CreateTemporaryBeside(path, temporary));
    try {
        WriteAll(out.Fd, bytes.data(), bytes.size(), path);
        // The data reaches the disk before the name does, so a power loss never leaves a short file.
        if (::fsync(out.Fd) != 0) {
            Fail("cannot flush the file to the disk", path, errno);
        }
        out.Close(path);
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            Fail("cannot replace the file", path, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename itself is made durable by flushing the folder; a folder that cannot be flushed
    // still holds the whole file under its name.
    try {
        SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    } catch (const fs::filesystem_error&) {
    }
}

std::vector<std::uint8_t> FileSystem::ReadAllBytes(const fs::path& path)
{
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("cannot open the file for reading", path, errno);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail("cannot read the file", path, errno);
    }
    return bytes;
}

std::uintmax_t FileSystem::Length(const fs::path& path)
{
    return fs::file_size(path);
}

bool FileSystem::Delete(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) {
        Fail("cannot delete a folder as a file", path, EISDIR);
    }
    const bool removed = fs::remove(path, error);
    if (error) {
        throw fs::filesystem_error("cannot delete the file", path, error);
    }
    return removed;
}

void FileSystem::WriteNewFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    FillNewFile(path, 0600, [&](int fd) { WriteAll(fd, bytes.data(), bytes.size(), path); });
}

void FileSystem::CopyToNewFile(const fs::path& from, const fs::path& to)
{
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Fd < 0) {
        Fail("cannot open the file for reading", from, errno);
    }
    struct stat status {};
    if (::fstat(in.Fd, &status) != 0) {
        Fail("cannot read the file", from, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        Fail("cannot copy what is not a regular file", from, EINVAL);
    }
    FillNewFile(to, 0666, [&](int fd) {
        std::vector<std::uint8_t> buffer(64 * 1024);
        for (;;) {
            const ssize_t count = ::read(in.Fd, buffer.data(), buffer.size());
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("cannot read the file", from, errno);
            }
            if (count == 0) {
                break;
            }
            WriteAll(fd, buffer.data(), static_cast<std::size_t>(count), to);
        }
        if (::fsync(fd) != 0) {
            Fail("cannot flush the file to the disk", to, errno);
        }
    });
}

bool FileSystem::RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        Fail("cannot rename the file", from, errno);
    }
    // A file system without the flag: a hard link is just as refusing of an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail("cannot rename the file", from, errno);
    }
    ::unlink(from.c_str());
    return true;
}

void FileSystem::SyncFolder(const fs::path& path)
{
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Fd < 0) {
        Fail("cannot open the folder", path, errno);
    }
    if (::fsync(folder.Fd) != 0) {
        Fail("cannot flush the folder to the disk", path, errno);
    }
}

} // namespace Platform
