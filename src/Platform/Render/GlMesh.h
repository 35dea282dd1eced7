#pragma once

#include "Platform/Render/MeshData.h"

namespace Platform {

// Triangles uploaded to the GL: a vertex array with its vertex and index buffers, owned. The
// vertex layout is MeshVertex's: attribute 0 position, 1 normal, 2 colour, 3 texture coordinates.
class GlMesh {
public:
    GlMesh();
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Replaces what the buffers hold.
    void Upload(const MeshData& mesh);
    void Draw() const;
    // Draws `count` indices from `first` on.
    void Draw(int first, int count) const;

private:
    unsigned _array { 0 };
    unsigned _vertices { 0 };
    unsigned _indices { 0 };
    int _count { 0 };
};

} // namespace Platform
