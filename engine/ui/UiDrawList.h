#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class SpriteAtlas;

// How the client shades a vertex.
enum class UiShade : uint8_t {
    Sprite, // the batch's atlas texture times the colour
    Glyph,  // the font atlas' coverage times the colour
    Plain,  // the colour alone
};

struct UiVertex {
    glm::vec3 Position; // screen pixels (bottom-left origin) or world units
    glm::vec2 Uv;
    uint32_t Color; // RGBA8, red in the lowest byte
    float Shade;    // UiShade
    float Grey;     // 0 keeps the colours, 1 turns them grey
};

// A run of triangles drawn with one call: one atlas (glyphs and plain colours fit any batch).
struct UiBatch {
    const SpriteAtlas* Atlas = nullptr;
    uint32_t First = 0;
    uint32_t Count = 0;
    bool World = false; // positions are world units, seen through the camera
    bool DepthTest = false;
};

// Everything the canvases draw this frame, in order: triangles, three vertices each.
struct UiDrawList {
    std::vector<UiVertex> Vertices;
    std::vector<UiBatch> Batches;
    void Clear() {
        Vertices.clear();
        Batches.clear();
    }
};

uint32_t PackColor(float r, float g, float b, float a);

} // namespace engine
