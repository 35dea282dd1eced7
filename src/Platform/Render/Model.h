#pragma once

#include "Platform/Core/Vec3.h"
#include "Platform/Render/MeshData.h"

#include <filesystem>
#include <memory>

namespace Platform {

// A 3D model read from a glTF 2.0 file: its triangles with the node transforms baked in, each
// vertex coloured by its material's base colour (display values). Immutable once loaded, so one
// model is shared by every object that shows it.
class Model {
public:
    // Reads a .gltf (with its buffers) or a .glb file. Throws std::runtime_error, its message naming
    // the file, for a file that is missing or malformed, that names a buffer that cannot be read,
    // whose accessors reach outside their buffers, or that holds no triangles.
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
