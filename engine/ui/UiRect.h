#pragma once
#include <glm/vec2.hpp>

#include <algorithm>

namespace engine {

// An axis-aligned box, y up.
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    bool Empty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    UiRect Intersect(const UiRect& o) const {
        return {{std::max(Min.x, o.Min.x), std::max(Min.y, o.Min.y)},
                {std::min(Max.x, o.Max.x), std::min(Max.y, o.Max.y)}};
    }
};

// Nine placements of content in a box (text, layout group children).
enum class UiAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// 0, 0.5 or 1 across (x) and up (y) for an alignment.
inline glm::vec2 AlignFactor(UiAlign a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
