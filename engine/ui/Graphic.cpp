/*
 * Turns quads and triangles in an element's local units into coloured world-space vertices,
 * grouped into batches for drawing. A UiPainter is set up for one element with its transform, clip
 * box, gradient and fades, and appends to a shared UiDrawList. UseAtlas chooses or opens the batch
 * that the following shapes are counted in, so it must be called before drawing shapes that need
 * another atlas. Vertices are only ever appended, which keeps each batch a contiguous run.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGradient.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <cmath>

namespace engine {

uint32_t PackColor(float r, float g, float b, float a) {
    // Rounds half up, as lround does for these non-negative values, without its library call.
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Red sits in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) gives 255, 128, 0, 255
    // and packs to 0xFF0080FF.
    return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a) << 24);
}

RectTransform* Graphic::Rect() const { return Owner().GetComponent<RectTransform>(); }

UiPainter::UiPainter(UiDrawList& list, const glm::mat4& world, UiRect box, float alpha, const UIGradient* gradient,
                     float grey, float dim, bool clipped, glm::vec2 clipMin, glm::vec2 clipMax, bool worldSpace,
                     bool depthTest)
    : _list(list), _world(world), _box(box), _alpha(alpha), _gradient(gradient), _grey(grey), _dim(dim),
      _clipped(clipped), _worldSpace(worldSpace), _depthTest(depthTest), _clipMin(clipMin), _clipMax(clipMax) {
    // True when the local x and y axes do not lean into each other, so a box in one space is still
    // a box in the other. Only then are _clipMin and _clipMax converted to local units.
    _axisAligned = std::abs(world[0][1]) < 1e-5f && std::abs(world[1][0]) < 1e-5f;
    _axisX = glm::vec3(world[0]);
    _axisY = glm::vec3(world[1]);
    _origin = glm::vec3(world[3]);
    if (_clipped && _axisAligned) {
        // The clip box in local units, where quads are cut.
        glm::mat4 inv = glm::inverse(world);
        glm::vec2 c0 = glm::vec2(inv * glm::vec4(clipMin, 0, 1)), c1 = glm::vec2(inv * glm::vec4(clipMax, 0, 1));
        // A negative scale swaps the corners, so they are sorted again.
        _clipMin = glm::min(c0, c1);
        _clipMax = glm::max(c0, c1);
    }
    // Makes sure a batch of this kind exists, because the emitting code uses Batches.back()
    // without checking.
    UseAtlas(nullptr);
}

void UiPainter::UseAtlas(const SpriteAtlas* atlas) {
    auto& batches = _list.Batches;
    uint32_t end = static_cast<uint32_t>(_list.Vertices.size());
    if (!batches.empty()) {
        UiBatch& b = batches.back();
        bool sameKind = b.World == _worldSpace && b.DepthTest == _depthTest;
        // Shapes without an atlas fit any batch of the same kind, and a batch without one adopts
        // the first it is given. Plain, atlas A, plain therefore stays one batch; atlas B then
        // opens another.
        if (sameKind && (!atlas || !b.Atlas || b.Atlas == atlas)) {
            if (atlas) b.Atlas = atlas;
            return;
        }
        // An empty batch left by a painter of another kind is reused rather than kept with nothing
        // to draw.
        if (b.Count == 0 && !b.Atlas) {
            b = {atlas, end, 0, _worldSpace, _depthTest};
            return;
        }
    }
    batches.push_back({atlas, end, 0, _worldSpace, _depthTest});
}

uint32_t UiPainter::Pack(glm::vec2 p, const Color& c) const {
    Color k = c;
    if (_gradient) {
        glm::vec2 size = _box.Size();
        // Runs from 0 at the box's minimum edge to 1 at its maximum; a box with no extent takes
        // the colour at 0.
        float t = _gradient->Horizontal ? (size.x > 0 ? (p.x - _box.Min.x) / size.x : 0.0f)
                                        : (size.y > 0 ? (p.y - _box.Min.y) / size.y : 0.0f);
        Color g = _gradient->At(t);
        k = {k.r * g.r, k.g * g.g, k.b * g.b, k.a * g.a};
    }
    // Dim darkens the colour only, and alpha fades only the opacity.
    return PackColor(k.r * _dim, k.g * _dim, k.b * _dim, k.a * _alpha);
}

// Does not count the vertex: the caller must add it to the batch, as Quad does with its six.
void UiPainter::Emit(const glm::vec3& at, glm::vec2 uv, uint32_t color, float shade) {
    _list.Vertices.push_back({at, uv, color, shade, _grey});
}

void UiPainter::Emit(glm::vec2 p, glm::vec2 uv, const Color& c, UiShade shade) {
    Emit(ToWorld(p), uv, Pack(p, c), static_cast<float>(shade));
    ++_list.Batches.back().Count;
}

void UiPainter::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const Color& color, UiShade shade) {
    if (_clipped && _axisAligned) {
        // Cut the quad to the clip box in local units; the texture coordinates follow.
        glm::vec2 q0 = glm::max(p0, _clipMin), q1 = glm::min(p1, _clipMax);
        // Nothing is left inside the clip box. The test relies on p0 being the lower corner: a
        // quad given the other way round is dropped here.
        if (q0.x >= q1.x || q0.y >= q1.y) return;
        glm::vec2 d = p1 - p0;
        // The cut corners as fractions of the original quad. A quad from x 0 to 100 cut at 25
        // starts at 0.25, so its texture starts a quarter of the way in.
        glm::vec2 t0 = {d.x != 0 ? (q0.x - p0.x) / d.x : 0.0f, d.y != 0 ? (q0.y - p0.y) / d.y : 0.0f};
        glm::vec2 t1 = {d.x != 0 ? (q1.x - p0.x) / d.x : 1.0f, d.y != 0 ? (q1.y - p0.y) / d.y : 1.0f};
        glm::vec2 u0 = uv0 + (uv1 - uv0) * t0, u1 = uv0 + (uv1 - uv0) * t1;
        p0 = q0;
        p1 = q1;
        uv0 = u0;
        uv1 = u1;
    }
    // Four corners, transformed and coloured once each, make the two triangles.
    glm::vec2 p01{p1.x, p0.y}, p10{p0.x, p1.y};
    glm::vec3 w00 = ToWorld(p0), w11 = ToWorld(p1), w01 = ToWorld(p01), w10 = ToWorld(p10);
    uint32_t c00, c11, c01, c10;
    if (_gradient) {
        // Colours are taken at the cut corners, so clipping does not shift the gradient within the
        // box.
        c00 = Pack(p0, color), c11 = Pack(p1, color), c01 = Pack(p01, color), c10 = Pack(p10, color);
    } else {
        c00 = c11 = c01 = c10 = Pack(p0, color);
    }
    float s = static_cast<float>(shade);
    Emit(w00, uv0, c00, s);
    Emit(w01, {uv1.x, uv0.y}, c01, s);
    Emit(w11, uv1, c11, s);
    Emit(w00, uv0, c00, s);
    Emit(w11, uv1, c11, s);
    Emit(w10, {uv0.x, uv1.y}, c10, s);
    _list.Batches.back().Count += 6;
}

void UiPainter::Triangle(const glm::vec2 p[3], const glm::vec2 uv[3], const Color& color, UiShade shade) {
    // This Emit counts each vertex itself, so the batch grows by three here.
    for (int i = 0; i < 3; ++i) Emit(p[i], uv[i], color, shade);
}

DM_REGISTER(Graphic) {
    RegisterRecord<Graphic>("Graphic").Field("Tint", &Graphic::Tint).Field("RaycastTarget", &Graphic::RaycastTarget);
}

} // namespace engine
