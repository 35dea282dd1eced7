#include "Platform/Services/FileSystem.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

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
