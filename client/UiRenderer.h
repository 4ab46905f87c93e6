#pragma once
#include "client/GlProgram.h"
#include "client/GlVertexBuffer.h"
#include "client/Renderer.h"
#include "engine/ui/UiDrawList.h"

#include "client/Gl.h"

#include <string>
#include <unordered_map>

namespace engine {
class SpriteAtlas;
class World;
} // namespace engine

namespace client {

// Draws the canvases of a world after the 3D scene: the engine's draw list in one buffer,
// one draw call per batch (a batch changes only with the sprite atlas). World canvases go
// first, through the camera, with or without the depth test; screen canvases go on top.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL 3.3 context. False with a message when the shader does not build.
    bool Init(std::string& error);
    void Render(engine::World& world, const ViewPoint& view, int width, int height);
    int DrawCalls() const { return _drawCalls; }

private:
    GLuint AtlasTexture(const engine::SpriteAtlas* atlas);
    void UploadFont();

    GlProgram _program;
    GlVertexBuffer _vertices;
    GLuint _white = 0, _font = 0;
    uint32_t _fontVersion = 0;
    engine::UiDrawList _list;
    std::unordered_map<const engine::SpriteAtlas*, GLuint> _atlases;
    int _drawCalls = 0;
};

} // namespace client
