/*
 * Draws a sprite or a plain colour over an element's box as nine slices, one quad, a cropped quad
 * or a radial fan. Populate first calls Resolve, which turns the atlas path and sprite name into
 * cached pointers, then picks one of these shapes and sends it to the painter. The sprite getters
 * go through Resolve as well, so they see the current names. A name that cannot be found draws
 * nothing, while an empty name draws the plain colour.
 */
#include "engine/ui/Image.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

// NaN would pass through the clamp, so it is turned into 0 first.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::SetSprite(const SpriteAtlas* atlas, std::string_view name) {
    Atlas.Path = atlas ? atlas->Path() : "";
    Sprite = std::string(name);
    _resolved = false;
}

// A null sprite clears both the atlas and the name, which leaves a plain colour and not a blank
// image.
void Image::SetSprite(const engine::Sprite* sprite, const SpriteAtlas* atlas) {
    SetSprite(sprite ? atlas : nullptr, sprite ? sprite->Name : "");
}

// Atlas and Sprite are public and can change without SetSprite, so the names of the last lookup
// are compared on each call. A failed lookup is remembered too, which keeps the warning from
// repeating every time the image is drawn.
void Image::Resolve() {
    if (_resolved && _resolvedAtlas == Atlas.Path && _resolvedSprite == Sprite) return;
    _resolved = true;
    _resolvedAtlas = Atlas.Path;
    _resolvedSprite = Sprite;
    _atlas = Atlas.Empty() ? nullptr : SpriteAtlas::Get(Atlas.Path);
    _sprite = _atlas && !Sprite.empty() ? _atlas->Find(Sprite) : nullptr;
    // A name that finds nothing leaves the image blank, said once per name.
    _blank = !Sprite.empty() && !_sprite;
    if (_blank && _atlas)
        Log::Warning("[ui] no sprite '" + Sprite + "' in atlas '" + Atlas.Path + "' (" + Owner().Path() +
                     "): the image is blank");
    else if (_blank)
        Log::Warning("[ui] image " + Owner().Path() + " names sprite '" + Sprite + "' without an atlas: it is blank");
}

const engine::Sprite* Image::CurrentSprite() {
    Resolve();
    return _sprite;
}

const SpriteAtlas* Image::CurrentAtlas() {
    Resolve();
    return _sprite ? _atlas : nullptr;
}

namespace {
// The point where a ray from the centre at this angle (clockwise from up) leaves the box.
glm::vec2 EdgePoint(UiRect box, float angle) {
    glm::vec2 c = box.Center(), h = box.Size() * 0.5f;
    glm::vec2 d(std::sin(angle), std::cos(angle));
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    // The nearer side ends the ray. In a box of 200 by 100 at 45 degrees, the side is 141 away and
    // the top 71, so the point lies 50 right of and 50 above the centre. A direction almost
    // parallel to a side gets 1e9 and never picks it.
    return c + d * std::min(tx, ty);
}
} // namespace

void Image::Populate(UiPainter& painter, UiRect box, float) {
    Resolve();
    if (_blank || box.Empty()) return;
    const engine::Sprite* sp = _sprite;
    UiShade shade = sp ? UiShade::Sprite : UiShade::Plain;
    painter.UseAtlas(sp ? _atlas : nullptr);
    // The bottom of the box takes the larger v, because v grows downwards in the atlas while y
    // grows upwards in the box.
    glm::vec2 uv0 = sp ? glm::vec2(sp->UvMin.x, sp->UvMax.y) : glm::vec2(0.0f);
    glm::vec2 uv1 = sp ? glm::vec2(sp->UvMax.x, sp->UvMin.y) : glm::vec2(1.0f);
    Color color = DrawColor();

    if (Type == ImageType::Sliced && sp && Fill == FillMethod::None) {
        glm::vec2 size = box.Size();
        // Borders shrink together when the box is smaller than both of them.
        glm::vec2 bmin(sp->Border.x, sp->Border.y), bmax(sp->Border.z, sp->Border.w);
        glm::vec2 sum = bmin + bmax;
        // With borders of 20 and 20 in a box 30 wide, k is 0.75: each border becomes 15 wide and
        // the middle column has no width, so the loop skips it. The texture cuts stay at the full
        // borders, so corners shrink whole.
        float k = std::min({1.0f, sum.x > 0 ? size.x / sum.x : 1.0f, sum.y > 0 ? size.y / sum.y : 1.0f});
        float xs[4] = {box.Min.x, box.Min.x + bmin.x * k, box.Max.x - bmax.x * k, box.Max.x};
        float ys[4] = {box.Min.y, box.Min.y + bmin.y * k, box.Max.y - bmax.y * k, box.Max.y};
        glm::vec2 tex = (sp->UvMax - sp->UvMin) / sp->Size; // uv per sprite pixel
        float us[4] = {sp->UvMin.x, sp->UvMin.x + bmin.x * tex.x, sp->UvMax.x - bmax.x * tex.x, sp->UvMax.x};
        float vs[4] = {sp->UvMax.y, sp->UvMax.y - bmin.y * tex.y, sp->UvMin.y + bmax.y * tex.y, sp->UvMin.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    painter.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color,
                                 shade);
        return;
    }

    if (PreserveAspect && sp && sp->Size.x > 0 && sp->Size.y > 0) {
        glm::vec2 size = box.Size();
        // The smaller ratio fits the whole sprite: 100 by 50 in a box of 200 by 200 gives k = 2, a
        // centred 200 by 100. The fills below then measure this fitted box.
        float k = std::min(size.x / sp->Size.x, size.y / sp->Size.y);
        glm::vec2 fit = sp->Size * k, c = box.Center();
        box = {c - fit * 0.5f, c + fit * 0.5f};
    }
    float f = _fillAmount;
    if (Fill == FillMethod::None || f >= 1.0f) {
        painter.Quad(box.Min, box.Max, uv0, uv1, color, shade);
        return;
    }
    if (f <= 0.0f) return;
    if (Fill == FillMethod::Horizontal || Fill == FillMethod::Vertical) {
        int axis = Fill == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 p0 = box.Min, p1 = box.Max, t0 = uv0, t1 = uv1;
        if (!FillInverted) {
            // Position and texture are cut by the same fraction, so the sprite is uncovered rather
            // than squeezed. A fill of 0.25 on a box from 0 to 200 ends at 50.
            p1[axis] = box.Min[axis] + (box.Max[axis] - box.Min[axis]) * f;
            t1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
        } else {
            p0[axis] = box.Max[axis] - (box.Max[axis] - box.Min[axis]) * f;
            t0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
        }
        painter.Quad(p0, p1, t0, t1, color, shade);
        return;
    }
    // Radial: a fan from the centre through the box corners the swept angle passes.
    constexpr float TWO_PI = 6.28318530718f;
    float sweep = TWO_PI * f;
    float dir = FillInverted ? -1.0f : 1.0f;
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 t = (p - box.Min) / glm::max(box.Size(), glm::vec2(1e-6f));
        return uv0 + (uv1 - uv0) * t;
    };
    glm::vec2 c = box.Center(), h = box.Size() * 0.5f;
    float corner = std::atan2(h.x, h.y); // angle of the top-right corner from up
    // Clockwise from up and ascending, which the loop needs. The set is symmetric about the
    // vertical axis, so it serves the inverted direction as well.
    float cornerAngles[4] = {corner, TWO_PI * 0.5f - corner, TWO_PI * 0.5f + corner, TWO_PI - corner};
    float a = 0.0f;
    glm::vec2 prev = EdgePoint(box, 0.0f);
    // Each step ends at the next corner or at the sweep, whichever comes first; stopping at
    // corners keeps a triangle's outer edge on the box outline. Half a fill of a square makes
    // three triangles, ending at 45, 135 and 180 degrees. The fifth step closes the part after the
    // last corner.
    for (int k = 0; k <= 4 && a < sweep; ++k) {
        float next = k < 4 ? std::min(cornerAngles[k], sweep) : sweep;
        if (next <= a) continue;
        glm::vec2 p = EdgePoint(box, next * dir);
        glm::vec2 tri[3] = {c, prev, p};
        // Going the other way round would reverse the winding; the swap keeps it the same for both
        // directions.
        if (FillInverted) std::swap(tri[1], tri[2]);
        glm::vec2 uv[3] = {uvAt(tri[0]), uvAt(tri[1]), uvAt(tri[2])};
        painter.Triangle(tri, uv, color, shade);
        prev = p;
        a = next;
    }
}

DM_REGISTER(Image) {
    EnumNames::Register<ImageType>({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}});
    EnumNames::Register<FillMethod>({{"None", FillMethod::None},
                                     {"Horizontal", FillMethod::Horizontal},
                                     {"Vertical", FillMethod::Vertical},
                                     {"Radial", FillMethod::Radial}});
    RegisterComponent<Image>("Image")
        .Base<Graphic>()
        .Field("Atlas", &Image::Atlas)
        .Field("Sprite", &Image::Sprite)
        .Field("Type", &Image::Type)
        .Field("PreserveAspect", &Image::PreserveAspect)
        .Field("Fill", &Image::Fill)
        .Field("FillInverted", &Image::FillInverted)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

} // namespace engine
