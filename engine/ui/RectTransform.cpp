/*
 * Turns the box of the last layout into world bounds, finds the outermost canvas over an element,
 * stretches an element across its parent and registers the layout fields by name.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

UiRect RectTransform::WorldRect() const {
    UiRect local = LocalRect();
    glm::vec2 corners[4] = {local.Min, {local.Max.x, local.Min.y}, local.Max, {local.Min.x, local.Max.y}};
    // Starts inside out, so the first corner sets both bounds.
    UiRect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (auto& c : corners) {
        glm::vec2 w = glm::vec2(_world * glm::vec4(c, 0.0f, 1.0f));
        out.Min = glm::min(out.Min, w);
        out.Max = glm::max(out.Max, w);
    }
    return out;
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // Keeps overwriting found, so the topmost canvas wins over nested ones; null if there is none.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->Owner().GetComponent<Canvas>()) found = c;
    return found;
}

// Uses the current Pivot, so set that first. Insets of 10 left and 30 right with pivot 0.5 give
// SizeDelta.x = -40 and AnchoredPosition.x = 5 - 15 = -10.
void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    SizeDelta = -(insetMin + insetMax);
    // With the anchors spread, the pivot sits at its fraction of the inset box.
    AnchoredPosition = insetMin * (glm::vec2(1.0f) - Pivot) - insetMax * Pivot;
}

DM_REGISTER(RectTransform) {
    RegisterComponent<RectTransform>("RectTransform")
        .Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta);
}

} // namespace engine
