#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;

// The box of an interface element inside its parent's box. Anchors are fractions of the
// parent's box; the pivot is a fraction of the element's own box and is where its transform's
// position lies. Units are the canvas's reference pixels; a screen canvas scales its root so
// that world positions of interface objects are screen pixels (bottom-left origin, y up).
// Moving the transform (a tween, a screen anchor) moves AnchoredPosition with it.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    // Added to the anchor box: the size itself when both anchors are the same point.
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // Of the last layout: the size, the box around the pivot in local units, and the
    // local-to-world matrix (screen pixels on a screen canvas).
    glm::vec2 Size() const { return _size; }
    UiRect LocalRect() const { return {-Pivot * _size, (glm::vec2(1.0f) - Pivot) * _size}; }
    const glm::mat4& WorldMatrix() const { return _world; }
    // The box in world units; its axis-aligned bounds when the element is turned.
    UiRect WorldRect() const;
    // Hidden by a screen anchor whose target is behind the camera; takes no part in drawing or hits.
    bool Culled() const { return _culled; }
    void SetCulled(bool culled) { _culled = culled; }
    Canvas* GetCanvas() const;

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        AnchorMin = min;
        AnchorMax = max;
    }
    // Fills the parent's box, inset by the margins (left, bottom) and (right, top).
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

private:
    friend class UiSystem;
    // The object's components the layout and the draw list look at, sorted out again only when
    // the object's components change: casting every component every frame cost most of a frame.
    enum class PartKind : uint8_t { Group, Effect, Graphic, Scroll, Layout };
    struct Part {
        PartKind Kind;
        Component* Which;
    };
    std::vector<Part> _parts;
    Component* _anchor = nullptr;   // the first screen anchor
    Component* _gradient = nullptr; // the first gradient
    Component* _fit = nullptr;      // the first layout group
    Component* _portrait = nullptr; // the first portrait box
    uint32_t _partsVersion = 0;     // of the object's components; 0: not sorted out yet
    glm::vec2 _size{0.0f};
    glm::mat4 _world{1.0f};
    glm::vec3 _laidOut{0.0f};
    bool _hasLaidOut = false;
    bool _culled = false;
    bool _warnedSize = false;
};

} // namespace engine
