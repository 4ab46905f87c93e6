#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Keeps an element of a screen canvas over a point of the 3D scene (a badge over a map node,
// a pop-up where an item was found): each frame, before layout, its screen position comes
// from the main camera. Behind the camera, or without one, the element is hidden.
class UIScreenAnchor : public Component {
public:
    Transform* Target = nullptr; // none: the world point alone
    glm::vec3 WorldOffset{0.0f};
    glm::vec2 ScreenOffset{0.0f}; // screen pixels

    bool Visible() const { return _visible; }
    // Places the element now; called by the event system's layout.
    void Place();

private:
    bool _visible = false;
    bool _warned = false;
};

} // namespace engine
