#pragma once
#include "client/GlProgram.h"

#include <epoxy/gl.h>

#include <stb_truetype.h>

#include <string>
#include <string_view>
#include <vector>

namespace client {

// Screen text in one font, baked once into an atlas; the debug overlay draws with it.
class TextOverlay {
public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    TextOverlay() = default;
    ~TextOverlay();
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    // False with a message when the font cannot be read or the shader does not build;
    // the overlay then stays dark and Draw does nothing.
    bool Init(const std::string& fontPath, float pixelHeight, std::string& error);
    bool Ready() const { return _texture != 0; }
    // Lines of text at the top-left corner over a dark panel. Pixels of the drawable.
    void Draw(std::string_view text, int width, int height);

private:
    struct Vertex {
        float X, Y, U, V, A;
    };
    GlProgram _program;
    GLuint _texture = 0, _vao = 0, _vbo = 0;
    float _lineHeight = 0.0f;
    static constexpr int ATLAS = 512;
    stbtt_bakedchar _chars[96] = {}; // ASCII 32..127
    std::vector<Vertex> _vertices;
};

} // namespace client
