// A glTF model (.gltf, or .glb when it starts as one), read from a scratch folder that also holds a
// buffer the seeds name, with a secret beside the folder. A model that loads must be one the
// renderers can draw; one that does not must name its file.
#include "FuzzCheck.h"
#include "Platform/Render/Model.h"
#include "Platform/Services/TemporaryFolder.h"
#include "QuietLog.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Testing::TemporaryFolder> Scratch;

// Three positions and three 16-bit indices, padded to four bytes: the seeds' buffer.
std::string TriangleBuffer()
{
    const float positions[9] = { 0, 0, 0, 0.3f, 0, 0, 0, 0.3f, 0 };
    const std::uint16_t indices[4] = { 0, 1, 2, 0 };
    std::string bytes(sizeof positions + sizeof indices, '\0');
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return bytes;
}

bool Finite(const std::array<float, 3>& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Scratch = std::make_unique<Testing::TemporaryFolder>();
    fs::create_directories(Scratch->Path() / "models");
    Testing::TemporaryFolder::Write(Scratch->Path() / "models" / "triangle.bin", TriangleBuffer());
    Testing::TemporaryFolder::Write(Scratch->Path() / "secret.bin", TriangleBuffer());
    std::atexit([] { Scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const fs::path path = Scratch->Path() / "models" / (binary ? "model.glb" : "model.gltf");
    Testing::TemporaryFolder::Write(path, std::string(reinterpret_cast<const char*>(data), size));
    try {
        const auto model = Platform::Model::Load(path);
        const Platform::MeshData& mesh = model->Mesh();
        FUZZ_CHECK(!mesh.Indices.empty());
        FUZZ_CHECK(mesh.Indices.size() % 3 == 0);
        FUZZ_CHECK(mesh.Vertices.size() <= Platform::Model::MaxVertices);
        FUZZ_CHECK(mesh.Indices.size() / 3 <= Platform::Model::MaxTriangles);
        for (const std::uint32_t index : mesh.Indices) {
            FUZZ_CHECK(index < mesh.Vertices.size());
        }
        for (const Platform::MeshVertex& vertex : mesh.Vertices) {
            FUZZ_CHECK(Finite(vertex.Position));
        }
        const Platform::Vec3 lo = model->Minimum(), hi = model->Maximum();
        FUZZ_CHECK(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z);
    } catch (const std::runtime_error& error) {
        FUZZ_CHECK(std::string(error.what()).starts_with("The model " + path.string() + " cannot be loaded: "));
    }
    return 0;
}
