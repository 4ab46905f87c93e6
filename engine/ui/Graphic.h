#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <glm/mat4x4.hpp>

namespace engine {

class RectTransform;
class UIGradient;

// Where a graphic writes its triangles: local coordinates of its box in, draw list out.
// Applies the element's matrix, its alpha, the gradient and grey look of the object and the
// clip box of a scroll view above it.
class UiPainter {
public:
    UiPainter(UiDrawList& list, const glm::mat4& world, UiRect box, float alpha, const UIGradient* gradient, float grey,
              float dim, bool clipped, glm::vec2 clipMin, glm::vec2 clipMax, bool worldSpace, bool depthTest);

    // Starts a batch when the atlas differs from the open one (nullptr joins any batch).
    void UseAtlas(const SpriteAtlas* atlas);
    void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const Color& color, UiShade shade);
    void Triangle(const glm::vec2 p[3], const glm::vec2 uv[3], const Color& color, UiShade shade);

private:
    // A point of the box's plane (z = 0) in world units; the matrix is affine.
    glm::vec3 ToWorld(glm::vec2 p) const { return _origin + _axisX * p.x + _axisY * p.y; }
    uint32_t Pack(glm::vec2 p, const Color& color) const;
    void Emit(glm::vec2 p, glm::vec2 uv, const Color& color, UiShade shade);
    void Emit(const glm::vec3& at, glm::vec2 uv, uint32_t color, float shade);
    UiDrawList& _list;
    const glm::mat4& _world;
    UiRect _box;
    float _alpha;
    const UIGradient* _gradient;
    float _grey, _dim;
    bool _clipped, _axisAligned, _worldSpace, _depthTest;
    glm::vec2 _clipMin, _clipMax;
    glm::vec3 _axisX, _axisY, _origin;
};

// Anything drawn in an element's box. RaycastTarget makes it catch fingers (and block what
// lies behind it).
class Graphic : public Component {
public:
    Color Tint{1, 1, 1, 1};
    bool RaycastTarget = true;

    // Set by a button or toggle for its pressed and disabled looks; multiplies Tint.
    void SetStateTint(const Color& c) { _stateTint = c; }
    Color DrawColor() const {
        return {Tint.r * _stateTint.r, Tint.g * _stateTint.g, Tint.b * _stateTint.b, Tint.a * _stateTint.a};
    }
    RectTransform* Rect() const;

    // box: the element's box in local units; pixelScale: screen pixels per local unit.
    virtual void Populate(UiPainter& painter, UiRect box, float pixelScale) = 0;

private:
    Color _stateTint{1, 1, 1, 1};
};

} // namespace engine
