#pragma once

#include "Platform/Core/Vec3.h"
#include "Platform/Render/MeshData.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace Platform {

// A 3D model read from a glTF 2.0 file: its triangles with the node transforms baked in, each
// vertex coloured by its material's base colour (display values). Immutable once loaded, so one
// model is shared by every object that shows it.
class Model {
public:
    // What one model may hold: far above the stories' models (at most 880 vertices, 822 triangles,
    // 11 node and primitive instances and 38 KB of files) and within what the phone holds and draws
    // (a million vertices take 40 MB).
    // The model file and the files it names together, in bytes.
    static constexpr std::size_t MaxBytes = std::size_t { 64 } << 20;
    // Node and primitive instances its node graph expands to (a node listed twice counts twice).
    static constexpr std::size_t MaxInstances = std::size_t { 1 } << 16;
    static constexpr std::size_t MaxVertices = std::size_t { 1 } << 20;
    static constexpr std::size_t MaxTriangles = std::size_t { 1 } << 20;

    // Reads a .gltf (with its buffers) or a .glb file. Throws std::runtime_error, its message naming
    // the file, for a file that is missing or malformed, that names a buffer that cannot be read or
    // a file outside its own folder, whose accessors reach outside their buffers, that expands past
    // the bounds above, or that holds no triangles. Images are read but never decoded: the model
    // shows its materials' base colours.
    static std::shared_ptr<const Model> Load(const std::filesystem::path& path);
    // Triangles as they are, for models made in code.
    static std::shared_ptr<const Model> FromMesh(MeshData mesh);

    const MeshData& Mesh() const { return _mesh; }
    // The box around every vertex, in the model's frame, metres.
    Vec3 Minimum() const { return _minimum; }
    Vec3 Maximum() const { return _maximum; }

private:
    explicit Model(MeshData mesh);

    MeshData _mesh;
    Vec3 _minimum {};
    Vec3 _maximum {};
};

} // namespace Platform
