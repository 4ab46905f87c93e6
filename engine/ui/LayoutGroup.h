#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class RectTransform;

enum class LayoutDirection { Horizontal, Vertical, Grid };

// Places the active children in a row, a column or a grid of cells, in child order, from the
// top-left corner inside the padding. Children keep their own sizes (grid cells are CellSize).
// FitContent sizes this object's box to hold them (the content of a scroll view).
class LayoutGroup : public Component {
public:
    LayoutDirection Direction = LayoutDirection::Horizontal;
    glm::vec2 Spacing{10.0f, 10.0f};
    glm::vec4 Padding{0.0f}; // left, right, top, bottom
    glm::vec2 CellSize{100.0f, 100.0f};
    int Columns = 0; // grid: 0 fits as many as the width takes
    // Where the children sit: rows and columns along their other axis, grids across the width.
    UiAlign ChildAlign = UiAlign::TopLeft;
    bool FitContent = false;

    // The box the children need (padding included), for a given own size.
    glm::vec2 Needed(const RectTransform& self, glm::vec2 ownSize) const;
    // Sets the children's anchors and positions for this own size.
    void Arrange(RectTransform& self, glm::vec2 ownSize) const;

private:
    int ColumnsFor(float width) const;
};

} // namespace engine
