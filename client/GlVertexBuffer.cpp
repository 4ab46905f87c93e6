/*
 * Streams vertices into a GL buffer that grows as needed and sets up the vertex array that reads
 * it.
 */
#include "client/GlVertexBuffer.h"

#include <algorithm>

namespace client {

void StreamToBuffer(GLenum target, const void* data, size_t bytes, size_t& capacity) {
    if (bytes > capacity) {
        // With room for 1000 bytes, a request for 1200 grows it to 2000 and one for 5000 to 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

GlVertexBuffer::~GlVertexBuffer() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void GlVertexBuffer::Init(GLsizei stride, std::initializer_list<GlAttribute> attributes) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    for (const GlAttribute& a : attributes) {
        glEnableVertexAttribArray(a.Location);
        // The vertex array remembers the buffer bound at this call, so _vbo must be bound first.
        glVertexAttribPointer(a.Location, a.Size, a.Type, a.Normalised, stride, reinterpret_cast<void*>(a.Offset));
    }
    glBindVertexArray(0);
}

void GlVertexBuffer::Upload(const void* data, size_t bytes) {
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    StreamToBuffer(GL_ARRAY_BUFFER, data, bytes, _capacity);
}

} // namespace client
