#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// Two colours blended across the graphics of its object (multiplying their own).
class UIGradient : public Component {
public:
    Color From{1, 1, 1, 1}; // bottom (vertical) or left (horizontal)
    Color To{1, 1, 1, 1};
    bool Horizontal = false;

    // t from 0 at From's edge to 1 at To's.
    Color At(float t) const { return Color::Lerp(From, To, t < 0 ? 0 : (t > 1 ? 1 : t)); }
};

// The look of something that cannot be used: its graphics and those below it turn grey and dim
// while this component is enabled.
class UIEffect : public Component {
public:
    float Grey = 1.0f; // 0 keeps the colours
    float Dim = 0.6f;  // brightness kept
};

} // namespace engine
