/*
 * Turns the UI system's draw list into GL calls. Init builds the one shader and a 1x1 white
 * texture; Render then refills the list, uploads its vertices in one go and walks the batches in
 * order, switching projection and depth test as the kind of batch changes. Atlas textures load on
 * first use and are cached by atlas pointer, while the font texture is remade when the font's
 * version changes. Render leaves fixed GL state behind, not the state it found.
 */
#include "client/UiRenderer.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiSystem.h"

#include <stb_image.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace client {

namespace {
// The shade travels as a float and is rounded by adding a half before truncation, so 0.999 still
// gives 1. Being flat, it is not interpolated across the triangle.
const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;
layout(location = 4) in float aGrey;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vShade;
out float vGrey;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShade = int(aShade + 0.5);
    vGrey = aGrey;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Shade 0 tints an atlas sample, 1 takes the font's red channel as coverage, and other values give
// the plain colour. Grey 1 replaces the colour by its luminance, 0 leaves it alone.
const char* FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShade;
in float vGrey;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vShade == 0) c = texture(uAtlas, vUv) * vColor;
    else if (vShade == 1) c = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
    else c = vColor;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(lum), vGrey);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

GLuint MakeTexture(GLint internal, int w, int h, GLenum format, const unsigned char* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The pixel rows are tightly packed. With the usual alignment of 4, a one-byte-per-pixel image
    // whose width is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
} // namespace

UiRenderer::~UiRenderer() {
    // Atlases whose image did not load share _white in this map, so it is passed over here and
    // deleted once below.
    for (auto& [atlas, t] : _atlases)
        if (t != _white) glDeleteTextures(1, &t);
    if (_white) glDeleteTextures(1, &_white);
    if (_font) glDeleteTextures(1, &_font);
}

bool UiRenderer::Init(std::string& error) {
    if (!_program.Build(VERTEX, FRAGMENT, error)) return false;
    // The locations must match the layout numbers in VERTEX. The colour is four bytes, normalized
    // so that 255 reaches the shader as 1.0.
    _vertices.Init(sizeof(engine::UiVertex), {{0, 3, GL_FLOAT, offsetof(engine::UiVertex, Position)},
                                              {1, 2, GL_FLOAT, offsetof(engine::UiVertex, Uv)},
                                              {2, 4, GL_UNSIGNED_BYTE, offsetof(engine::UiVertex, Color), GL_TRUE},
                                              {3, 1, GL_FLOAT, offsetof(engine::UiVertex, Shade)},
                                              {4, 1, GL_FLOAT, offsetof(engine::UiVertex, Grey)}});
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, white);
    _list.Vertices.reserve(16384);
    _list.Batches.reserve(64);
    return true;
}

GLuint UiRenderer::AtlasTexture(const engine::SpriteAtlas* atlas) {
    if (!atlas) return _white;
    auto it = _atlases.find(atlas);
    if (it != _atlases.end()) return it->second;
    // A failed load is cached as white too, so the file search and the warning happen once per
    // atlas.
    GLuint t = _white;
    auto file = engine::Resources::Find(atlas->TexturePath(), {".png"});
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = file ? stbi_load(file->string().c_str(), &w, &h, &n, 4) : nullptr;
    if (pixels) {
        t = MakeTexture(GL_RGBA8, w, h, GL_RGBA, pixels);
        stbi_image_free(pixels);
    } else {
        engine::Log::Warning("[ui] no texture '" + atlas->TexturePath() + "' for atlas '" + atlas->Path() +
                             "': its sprites are drawn plain");
    }
    _atlases.emplace(atlas, t);
    return t;
}

void UiRenderer::UploadFont() {
    const engine::Font& font = engine::Font::Default();
    if (!font.Ready() || font.Version() == _fontVersion) return;
    if (_font) glDeleteTextures(1, &_font);
    _font = MakeTexture(GL_R8, font.AtlasSize(), font.AtlasSize(), GL_RED, font.Pixels().data());
    _fontVersion = font.Version();
}

void UiRenderer::Render(engine::World& world, const ViewPoint& view, int width, int height) {
    _drawCalls = 0;
    auto* ui = world.GetService<engine::UiSystem>();
    if (!ui || width <= 0 || height <= 0) return;
    ui->BuildDrawList(_list);
    if (_list.Batches.empty()) return;
    UploadFont();

    _vertices.Upload(_list.Vertices.data(), _list.Vertices.size() * sizeof(engine::UiVertex));

    glUseProgram(_program.Id());
    glUniform1i(_program.Uniform("uAtlas"), 0);
    glUniform1i(_program.Uniform("uFont"), 1);
    glActiveTexture(GL_TEXTURE1);
    // Until a font texture exists, white stands in: its red channel reads 1, so glyphs come out as
    // solid boxes.
    glBindTexture(GL_TEXTURE_2D, _font ? _font : _white);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    // Screen pixels, bottom-left origin, straight to clip space.
    glm::mat4 screen(1.0f);
    // Scale then shift: at width 800, x = 0 lands on -1, 400 on 0 and 800 on 1.
    screen[0][0] = 2.0f / static_cast<float>(width);
    screen[1][1] = 2.0f / static_cast<float>(height);
    screen[3][0] = -1.0f;
    screen[3][1] = -1.0f;
    glm::mat4 worldProj = ToGlClip(view.Projection) * view.View;
    GLint proj = _program.Uniform("uProjection");
    // No batch has kind -1, so the first one sets its projection and depth test.
    int lastKind = -1;
    for (const engine::UiBatch& b : _list.Batches) {
        int kind = b.World ? (b.DepthTest ? 2 : 1) : 0;
        if (kind != lastKind) {
            glUniformMatrix4fv(proj, 1, GL_FALSE, glm::value_ptr(b.World ? worldProj : screen));
            if (kind == 2) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            lastKind = kind;
        }
        // Unit 0 must be active before AtlasTexture runs, because a first use creates and binds a
        // texture there and would otherwise replace the font on unit 1.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, AtlasTexture(b.Atlas));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.First), static_cast<GLsizei>(b.Count));
        ++_drawCalls;
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

} // namespace client
