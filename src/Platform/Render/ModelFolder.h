#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tinygltf {
class TinyGLTF;
}

namespace Platform {

// The files of one model while it loads: the model file itself and the buffers and images it names.
// Named files are read only from inside the model's own folder (no absolute name, no ".." or
// symbolic link leading out of it), and all of them together within a byte budget, so a hostile
// model can neither read elsewhere nor make the loader allocate more than the budget.
class ModelFolder {
public:
    ModelFolder(const std::filesystem::path& model, std::size_t budget);
    ModelFolder(const ModelFolder&) = delete;
    ModelFolder& operator=(const ModelFolder&) = delete;

    // The model file's bytes, or none: Refusal() then says why.
    std::optional<std::vector<unsigned char>> ReadModel();
    // Makes `loader` read every file through this folder; the folder must outlive the loading.
    void Serve(tinygltf::TinyGLTF& loader);
    // The folder as the loader is to be given it, ending in '/'.
    const std::string& Base() const { return _base; }
    // Why the model or a file it names was refused ("the file '../x.bin' it names must stay inside
    // the model's folder"); empty when nothing was.
    const std::string& Refusal() const { return _refusal; }

private:
    static bool Exists(const std::string& path, void* self);
    static std::string Expand(const std::string& path, void* self);
    static bool ReadWhole(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* self);
    static bool WriteWhole(std::string* error, const std::string& path, const std::vector<unsigned char>& bytes, void* self);

    // The file a path the loader asks for stands for, when it lies inside the folder.
    std::optional<std::filesystem::path> Inside(const std::string& path);
    bool Read(const std::filesystem::path& file, const std::string& name, std::vector<unsigned char>& bytes, std::string& error);
    void Refuse(std::string reason);

    std::filesystem::path _model;
    std::filesystem::path _folder;
    std::string _base;
    std::size_t _budget { 0 };
    std::size_t _left { 0 };
    std::string _refusal;
};

} // namespace Platform
