/*
 * Draws debug text as textured quads over a translucent panel, all in one draw call. Init bakes
 * the font into a one-channel atlas and sets up the vertex layout; Draw then lays out the string
 * on the CPU, uploads the vertices and draws them. Panel and glyphs share one shader, told apart
 * by a per-vertex flag. Both methods need a current GL context, and so does the destructor once
 * Init has created objects.
 */
#include "client/TextOverlay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace client {

namespace {
const char* VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aPanel;
uniform vec2 uViewport;
out vec2 vUv;
out float vPanel;
void main() {
    vUv = aUv;
    vPanel = aPanel;
    // Pixels from the top-left corner to clip space.
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";
// The atlas red channel is glyph coverage and becomes the alpha of the text colour. All six
// vertices of a quad carry the same flag, so it arrives as 0 or 1 and 0.5 separates the two.
const char* FS = R"(#version 330 core
precision highp float;
in vec2 vUv;
in float vPanel;
out vec4 oColor;
uniform sampler2D uAtlas;
void main() {
    if (vPanel > 0.5) {
        oColor = vec4(0.0, 0.0, 0.0, 0.55);
    } else {
        oColor = vec4(1.0, 1.0, 0.85, texture(uAtlas, vUv).r);
    }
}
)";
} // namespace

TextOverlay::~TextOverlay() {
    if (_texture) glDeleteTextures(1, &_texture);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

// The texture is created only after the font and the shader have succeeded, so a failed first Init
// leaves Ready false.
bool TextOverlay::Init(const std::string& fontPath, float pixelHeight, std::string& error) {
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        error = "no font at " + fontPath + " (Debian package fonts-dejavu-core)";
        return false;
    }
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> atlas(static_cast<size_t>(ATLAS * ATLAS));
    if (font.empty() ||
        stbtt_BakeFontBitmap(font.data(), 0, pixelHeight, atlas.data(), ATLAS, ATLAS, 32, 96, _chars) == 0) {
        error = "the font " + fontPath + " cannot be read";
        return false;
    }
    if (!_program.Build(VS, FS, error)) return false;
    _lineHeight = pixelHeight * 1.2f;

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS, ATLAS, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    // Five floats per vertex: position at 0, atlas coordinates at 2, panel flag at 4. The vertex
    // array remembers this layout and its buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    _vertices.reserve(6 * 512);
    return true;
}

void TextOverlay::Draw(std::string_view text, int width, int height) {
    if (!Ready() || text.empty()) return;
    _vertices.clear();
    // Corner order is top left, top right, bottom right, top left, bottom right, bottom left; the
    // panel resize below depends on it.
    auto quad = [this](float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, float panel) {
        _vertices.push_back({x0, y0, s0, t0, panel});
        _vertices.push_back({x1, y0, s1, t0, panel});
        _vertices.push_back({x1, y1, s1, t1, panel});
        _vertices.push_back({x0, y0, s0, t0, panel});
        _vertices.push_back({x1, y1, s1, t1, panel});
        _vertices.push_back({x0, y1, s0, t1, panel});
    };
    const float margin = 8.0f;
    // y is the text baseline, not the top of the line, so it starts one line height below the
    // margin.
    float x = margin, y = margin + _lineHeight, widest = 0.0f;
    int lines = 1;
    // It has to come first so that glyphs blend over it, but its size is known only after the
    // layout loop.
    quad(0, 0, 0, 0, 0, 0, 0, 0, 1.0f); // the panel, sized below
    for (char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, x);
            x = margin;
            y += _lineHeight;
            ++lines;
            continue;
        }
        // Keeps the index ch - 32 inside the baked table. A UTF-8 character of several bytes shows
        // one question mark per byte.
        if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = '?';
        stbtt_aligned_quad q;
        // Advances x by the width of the character.
        stbtt_GetBakedQuad(_chars, ATLAS, ATLAS, ch - 32, &x, &y, &q, 1);
        quad(q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, 0.0f);
    }
    // The last line may have no newline, so it is measured here.
    widest = std::max(widest, x);
    // With a line height of 24, two lines give 16 + 48 = 64 pixels.
    float panelW = widest + margin, panelH = margin * 2 + _lineHeight * static_cast<float>(lines);
    // Vertices 1, 2 and 4 form the right edge; 2, 4 and 5 form the bottom edge.
    _vertices[1].X = _vertices[2].X = _vertices[4].X = panelW;
    _vertices[2].Y = _vertices[4].Y = _vertices[5].Y = panelH;

    glUseProgram(_program.Id());
    glUniform2f(_program.Uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_program.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace client
