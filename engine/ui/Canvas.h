#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Graphic;
class RectTransform;

enum class CanvasMode {
    Screen, // over the 3D scene, laid out against the screen
    World,  // a flat box placed in the scene by its transform
};

// The root of a tree of interface elements. A screen canvas lays its tree out against the
// screen: the root's box is the screen divided by the scale, which blends the width and the
// height ratios to the reference resolution (Match 0 follows the width, 1 the height), so one
// layout reads well in landscape and in portrait. A world canvas keeps its own size.
class Canvas : public Component {
public:
    CanvasMode Mode = CanvasMode::Screen;
    glm::vec2 ReferenceResolution{1280.0f, 720.0f};
    float Match = 0.5f;
    // Instead of Match: the smaller of the two ratios, so the whole reference box fits on any
    // screen shape and a layout made for it never overlaps itself (a phone held upright).
    bool Expand = false;
    // On a screen taller than wide, when set: this reference box instead, fitted like Expand,
    // so a layout made for an upright phone keeps its sizes there (elements with a
    // PortraitRect take their upright boxes).
    glm::vec2 PortraitReference{0.0f, 0.0f};
    int SortOrder = 0;     // higher draws later and is hit first
    bool DepthTest = true; // world canvases: hidden behind scene geometry

    // The scale of the last layout (screen pixels per reference pixel).
    float ScaleFactor() const { return _scale; }
    RectTransform* Rect() const;
    // The scale a screen of this size gets.
    float ScaleFor(glm::vec2 screen) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    friend class UiSystem;
    struct Element {
        RectTransform* Rect;
        Graphic* Graphics; // first graphic of the object, or nullptr
        float Alpha;
        bool Interactable;
        bool Blocks;
        bool Clipped;
        glm::vec2 ClipMin, ClipMax; // world units
        float Grey, Dim;
    };
    std::vector<Element> _elements; // draw order, rebuilt by each layout
    float _scale = 1.0f;
    bool _warnedResolution = false;
    bool _warnedCamera = false;
};

} // namespace engine
