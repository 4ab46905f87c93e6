#pragma once
#include "client/Gl.h"

#include <cstddef>
#include <initializer_list>

namespace client {

// One attribute of a vertex: shader location, component count and type, offset in the vertex.
struct GlAttribute {
    GLuint Location;
    GLint Size;
    GLenum Type;
    size_t Offset;
    GLboolean Normalised = GL_FALSE;
};

// Writes bytes of data to the buffer bound at target, growing its store first (to at least
// twice its size) when it holds less, so a steady frame only writes.
void StreamToBuffer(GLenum target, const void* data, size_t bytes, size_t& capacity);

// A vertex array over one vertex buffer written every frame: the layout is set once, the
// vertices are streamed in before drawing.
class GlVertexBuffer {
public:
    GlVertexBuffer() = default;
    GlVertexBuffer(const GlVertexBuffer&) = delete;
    GlVertexBuffer& operator=(const GlVertexBuffer&) = delete;
    ~GlVertexBuffer();

    void Init(GLsizei stride, std::initializer_list<GlAttribute> attributes);
    // Binds the array and its buffer and writes the vertices; the array stays bound for drawing.
    void Upload(const void* data, size_t bytes);

private:
    GLuint _vao = 0, _vbo = 0;
    size_t _capacity = 0;
};

} // namespace client
