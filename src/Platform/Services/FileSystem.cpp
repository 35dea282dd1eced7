#include "Platform/Services/FileSystem.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error)
{
    throw fs::filesystem_error(what, path, std::error_code(error != 0 ? error : EIO, std::generic_category()));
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
    std::string temporary = path.string() + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        Fail("cannot create a temporary file beside", path, errno);
    }
    const auto abandon = [&](const char* what, int error) {
        ::unlink(temporary.c_str());
        Fail(what, path, error);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(descriptor);
            abandon("cannot write the file", error);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the name does, so a power loss never leaves a short file.
    if (::fsync(descriptor) != 0) {
        const int error = errno;
        ::close(descriptor);
        abandon("cannot flush the file to the disk", error);
    }
    if (::close(descriptor) != 0) {
        abandon("cannot write the file", errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        abandon("cannot replace the file", errno);
    }
    // The rename itself is made durable by flushing the folder; a folder that cannot be opened for
    // that still holds the whole file under its name.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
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

} // namespace Platform
