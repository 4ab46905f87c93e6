#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// A window onto a larger Content (a child whose box the scroll view places): dragging moves
// it, and it glides on with Inertia after the finger lifts. Positions run from 0 to 1:
// horizontal 0 shows the left end, vertical 1 shows the top. The content is clipped to this
// object's box. Disabling the component stops scrolling; the positions can still be set.
class ScrollView : public Component {
public:
    RectTransform* Content = nullptr;
    bool Horizontal = true;
    bool Vertical = true;
    bool Inertia = true;
    float DecelerationRate = 0.135f; // velocity kept after one second

    float HorizontalNormalizedPosition() const { return _position.x; }
    void SetHorizontalNormalizedPosition(float v);
    float VerticalNormalizedPosition() const { return _position.y; }
    void SetVerticalNormalizedPosition(float v);
    glm::vec2 Velocity() const { return _velocity; }
    bool Dragging() const { return _dragging; }

    // From the event system: a drag by this many local units.
    void BeginDrag();
    void Drag(glm::vec2 delta, float dt);
    void EndDrag();

    void OnUpdate() override;

private:
    friend class UiSystem;
    // Places the content for the current positions; needs the sizes of the last layout.
    void PlaceContent(glm::vec2 viewport, glm::vec2 content);
    glm::vec2 _position{0.0f, 1.0f};
    glm::vec2 _velocity{0.0f};
    glm::vec2 _range{0.0f}; // how far the content can move, local units
    bool _dragging = false;
};

} // namespace engine
