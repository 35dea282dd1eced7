#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Platform {

// One vertex as the renderers draw it: where it is, which way it faces, its colour and its place
// on the surface's texture.
struct MeshVertex {
    std::array<float, 3> Position {};
    std::array<float, 3> Normal { 0.0f, 1.0f, 0.0f };
    std::array<float, 4> Colour { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<float, 2> Uv {};
};

// Triangles over a list of vertices, in CPU memory.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;
};

} // namespace Platform
