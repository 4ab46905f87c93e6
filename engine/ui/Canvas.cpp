/*
 * Works out how many screen pixels one reference pixel takes, and enters canvases in the world's
 * UiSystem while they are enabled. ScaleFor tries the portrait box first, then Expand, then the
 * Match blend, and floors each result at 1e-4 so that dividing by it stays finite. OnCreate makes
 * sure the object has a RectTransform.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

RectTransform* Canvas::Rect() const { return Owner().GetComponent<RectTransform>(); }

float Canvas::ScaleFor(glm::vec2 screen) const {
    if (screen.y > screen.x && PortraitReference.x > 0.0f && PortraitReference.y > 0.0f) {
        float s = std::fmin(screen.x / PortraitReference.x, screen.y / PortraitReference.y);
        return s > 1e-4f ? s : 1e-4f;
    }
    glm::vec2 ref = ReferenceResolution;
    // Written as a negated test so that a NaN size also lands here.
    if (!(ref.x > 0.0f && ref.y > 0.0f)) {
        if (!_warnedResolution)
            Log::Warning("[ui] canvas " + Owner().Path() + " has no positive reference resolution: 1280x720 is used");
        const_cast<Canvas*>(this)->_warnedResolution = true;
        ref = {1280.0f, 720.0f};
    }
    if (Expand) {
        float s = std::fmin(screen.x / ref.x, screen.y / ref.y);
        return s > 1e-4f ? s : 1e-4f;
    }
    // fmax drops a NaN, which would turn Match into 0, so NaN is caught first and blends evenly.
    // At 0.5, a 2560x360 screen against 1280x720 has ratios 2 and 0.5, logs 1 and -1, and so scale
    // 1.
    float m = std::isnan(Match) ? 0.5f : std::fmin(std::fmax(Match, 0.0f), 1.0f);
    // Blended in log space, so a screen twice as wide and half as high keeps the scale.
    float s = std::exp2(std::log2(screen.x / ref.x) * (1.0f - m) + std::log2(screen.y / ref.y) * m);
    return s > 1e-4f ? s : 1e-4f;
}

void Canvas::OnCreate() {
    if (!Rect()) Owner().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { GetWorld().EnsureService<UiSystem>().Add(this); }

// Looks the service up without ensuring it, so leaving a world that has none does nothing.
void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) ui->Remove(this);
}

DM_REGISTER(Canvas) {
    EnumNames::Register<CanvasMode>({{"Screen", CanvasMode::Screen}, {"World", CanvasMode::World}});
    RegisterComponent<Canvas>("Canvas")
        .Field("Mode", &Canvas::Mode)
        .Field("ReferenceResolution", &Canvas::ReferenceResolution)
        .Field("Match", &Canvas::Match)
        .Field("Expand", &Canvas::Expand)
        .Field("PortraitReference", &Canvas::PortraitReference)
        .Field("SortOrder", &Canvas::SortOrder)
        .Field("DepthTest", &Canvas::DepthTest);
}

} // namespace engine
