/*
 * Keeps a scroll position from 0 to 1 per axis and turns it into the content's offset. Drags move
 * the position and measure a velocity; after EndDrag, OnUpdate feeds that velocity back through
 * Drag until it fades or an end is reached. PlaceContent supplies the range that converts units to
 * positions, so until it has run with content larger than the viewport, drags move nothing.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// std::clamp would let NaN through, and it would then stick in the position.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
} // namespace

// Clearing the velocity keeps a running glide from carrying the content off the position just set.
void ScrollView::SetHorizontalNormalizedPosition(float v) {
    _position.x = Clamp01(v);
    _velocity.x = 0;
}
void ScrollView::SetVerticalNormalizedPosition(float v) {
    _position.y = Clamp01(v);
    _velocity.y = 0;
}

void ScrollView::BeginDrag() {
    _dragging = true;
    _velocity = glm::vec2(0.0f);
}

void ScrollView::Drag(glm::vec2 delta, float dt) {
    if (!IsActiveAndEnabled()) return;
    glm::vec2 before = _position;
    // Dragging the content right shows more of its left end.
    if (Horizontal && _range.x > 0) _position.x = Clamp01(_position.x - delta.x / _range.x);
    if (Vertical && _range.y > 0) _position.y = Clamp01(_position.y - delta.y / _range.y);
    if (dt > 0) {
        // Measured from the real movement, so a locked axis or one held at its end adds no speed.
        // Averaging with the old value evens out jerky input.
        glm::vec2 moved = (before - _position) * _range / dt;
        _velocity = glm::mix(_velocity, moved, 0.5f);
    }
}

void ScrollView::EndDrag() {
    _dragging = false;
    if (!Inertia) _velocity = glm::vec2(0.0f);
}

void ScrollView::OnUpdate() {
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
    float dt = Time::UnscaledDeltaTime();
    glm::vec2 delta = _velocity * dt;
    // A dt of 0 moves the content without measuring the velocity again.
    Drag(delta, 0.0f);
    // Raising to dt makes the fade independent of the frame rate: at 0.135, half a second keeps
    // about 0.37.
    _velocity *= std::pow(std::clamp(DecelerationRate, 0.0f, 1.0f), dt);
    if (glm::length(_velocity) < 1.0f) _velocity = glm::vec2(0.0f);
    // Stops at the ends.
    if (_position.x <= 0 || _position.x >= 1) _velocity.x = 0;
    if (_position.y <= 0 || _position.y >= 1) _velocity.y = 0;
}

void ScrollView::PlaceContent(glm::vec2 viewport, glm::vec2 content) {
    if (!Content) return;
    _range = glm::max(content - viewport, glm::vec2(0.0f));
    Content->AnchorMin = Content->AnchorMax = Content->Pivot = {0.0f, 1.0f};
    // Content is pinned by its top-left corner. With a vertical range of 200, position 1 gives
    // offset 0 and position 0.25 lifts it by 150.
    Content->AnchoredPosition = {-_position.x * _range.x, (1.0f - _position.y) * _range.y};
}

DM_REGISTER(ScrollView) {
    RegisterComponent<ScrollView>("ScrollView")
        .Field("Content", &ScrollView::Content)
        .Field("Horizontal", &ScrollView::Horizontal)
        .Field("Vertical", &ScrollView::Vertical)
        .Field("Inertia", &ScrollView::Inertia)
        .Field("DecelerationRate", &ScrollView::DecelerationRate)
        .Property("HorizontalNormalizedPosition", &ScrollView::HorizontalNormalizedPosition,
                  &ScrollView::SetHorizontalNormalizedPosition)
        .Property("VerticalNormalizedPosition", &ScrollView::VerticalNormalizedPosition,
                  &ScrollView::SetVerticalNormalizedPosition);
}

} // namespace engine
