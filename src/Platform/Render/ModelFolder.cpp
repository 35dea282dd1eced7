#include "Platform/Render/ModelFolder.h"

#include <tiny_gltf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

ModelFolder::ModelFolder(const fs::path& model, std::size_t budget)
    : _model(model), _budget(budget), _left(budget)
{
    std::error_code error;
    const fs::path folder = fs::absolute(model, error).parent_path();
    _folder = fs::canonical(folder, error);
    if (error) {
        _folder = folder.lexically_normal();
    }
    _base = _folder.string();
    if (!_base.ends_with('/')) {
        _base += '/';
    }
}

std::optional<std::vector<unsigned char>> ModelFolder::ReadModel()
{
    std::error_code failure;
    const fs::path file = fs::canonical(_model, failure);
    std::vector<unsigned char> bytes;
    std::string error;
    if (failure) {
        Refuse(failure.message());
        return std::nullopt;
    }
    if (!Read(file, {}, bytes, error)) {
        Refuse(error);
        return std::nullopt;
    }
    return bytes;
}

void ModelFolder::Serve(tinygltf::TinyGLTF& loader) { loader.SetFsCallbacks({ &Exists, &Expand, &ReadWhole, &WriteWhole, this }); }

bool ModelFolder::Exists(const std::string& path, void* self)
{
    const auto file = static_cast<ModelFolder*>(self)->Inside(path);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

// Names are taken as written: no home folder or variables expanded.
std::string ModelFolder::Expand(const std::string& path, void*) { return path; }

bool ModelFolder::ReadWhole(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* self)
{
    auto& folder = *static_cast<ModelFolder*>(self);
    const auto file = folder.Inside(path);
    std::string reason = "it is not inside the model's folder";
    if (file && folder.Read(*file, path.substr(folder._base.size()), *out, reason)) {
        return true;
    }
    if (error) {
        *error += reason;
    }
    return false;
}

bool ModelFolder::WriteWhole(std::string* error, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (error) {
        *error += "models are read, never written";
    }
    return false;
}

std::optional<fs::path> ModelFolder::Inside(const std::string& path)
{
    // The loader looks in the model's folder first and then in the working folder: only the first
    // is the model's.
    if (!path.starts_with(_base) || path.size() == _base.size()) {
        return std::nullopt;
    }
    const std::string name = path.substr(_base.size());
    const fs::path relative(name);
    if (name.find('\0') != std::string::npos || relative.is_absolute() || relative.has_root_directory()) {
        Refuse(fmt::format("the file '{}' it names must stay inside the model's folder", name));
        return std::nullopt;
    }
    std::error_code error;
    // Symbolic links resolved, so one pointing out of the folder is seen leaving it.
    const fs::path file = fs::weakly_canonical(_folder / relative, error);
    if (error) {
        return std::nullopt;
    }
    const auto [inFolder, inFile] = std::mismatch(_folder.begin(), _folder.end(), file.begin(), file.end());
    if (inFolder != _folder.end() || inFile == file.end()) {
        Refuse(fmt::format("the file '{}' it names must stay inside the model's folder", name));
        return std::nullopt;
    }
    return file;
}

// `name` is empty for the model file itself. The file is opened without following a link (the path
// is already resolved) and without blocking, so a pipe put in its place does not hang the loading.
bool ModelFolder::Read(const fs::path& file, const std::string& name, std::vector<unsigned char>& bytes, std::string& error)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    struct stat status {};
    bool read = true;
    if (::fstat(fd, &status) != 0) {
        error = std::error_code(errno, std::generic_category()).message();
        read = false;
    } else if (!S_ISREG(status.st_mode)) {
        error = "it is not a file";
        read = false;
    } else if (static_cast<std::size_t>(status.st_size) > _left) {
        // Before any byte is read, so nothing is allocated for it.
        error = name.empty() ? fmt::format("it is larger than the {} MiB a model and its files may hold", _budget >> 20)
                             : fmt::format("the file '{}' it names takes the model past the {} MiB a model and its files may hold", name, _budget >> 20);
        Refuse(error);
        read = false;
    }
    std::size_t got = 0;
    if (read) {
        // A file that grows meanwhile is read to the size it had.
        bytes.resize(static_cast<std::size_t>(status.st_size));
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n == 0) {
                break;
            }
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error = std::error_code(errno, std::generic_category()).message();
                read = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        _left -= got;
    }
    ::close(fd);
    return read;
}

void ModelFolder::Refuse(std::string reason)
{
    if (_refusal.empty()) {
        _refusal = std::move(reason);
    }
}

} // namespace Platform
