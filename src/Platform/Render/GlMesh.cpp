/*
 * Holds indexed triangles in GL buffers and draws them. The constructor records the vertex layout
 * in the vertex array once, so Upload only replaces the buffers' contents and Draw only binds the
 * array; until the first Upload the count is 0 and Draw does nothing.
 */
#include "Platform/Render/GlMesh.h"

#include "Platform/Render/Gl.h"

#include <cstddef>

namespace Platform {

GlMesh::GlMesh()
{
    glGenVertexArrays(1, &_array);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_array);
    // Each attribute pointer remembers the array buffer bound when it is set, so the vertex buffer
    // must be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, Position));
    attribute(1, 3, offsetof(MeshVertex, Normal));
    attribute(2, 4, offsetof(MeshVertex, Colour));
    attribute(3, 2, offsetof(MeshVertex, Uv));
    glBindVertexArray(0);
}

GlMesh::~GlMesh()
{
    glDeleteBuffers(1, &_indices);
    glDeleteBuffers(1, &_vertices);
    glDeleteVertexArrays(1, &_array);
}

void GlMesh::Upload(const MeshData& mesh)
{
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)), mesh.Vertices.data(), GL_DYNAMIC_DRAW);
    // The index buffer's binding belongs to the vertex array, so binding the array is what directs
    // the next call to _indices.
    glBindVertexArray(_array);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)), mesh.Indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    _count = static_cast<int>(mesh.Indices.size());
}

void GlMesh::Draw() const { Draw(0, _count); }

void GlMesh::Draw(int first, int count) const
{
    if (count <= 0) {
        return;
    }
    glBindVertexArray(_array);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

} // namespace Platform
