/*
 * Measures and places the active children of an object as a row, a column or a grid. Needed adds
 * up child sizes, gaps and padding without changing anything; Arrange calls it to find the free
 * space and then writes each child's anchors and position. Both walk the children through
 * EachChild and take the column count from ColumnsFor, so they agree on the same layout for the
 * same own size. Arrange overwrites anchors set on the children by hand.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {
// The active children that are interface elements, in order.
template <class Fn> void EachChild(const RectTransform& self, Fn&& fn) {
    for (Transform* child : self.GetTransform().Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        if (auto* rt = child->Owner().GetComponent<RectTransform>()) fn(*rt);
    }
}
} // namespace

int LayoutGroup::ColumnsFor(float width) const {
    if (Columns > 0) return Columns;
    float inner = width - Padding.x - Padding.y;
    // The last column has no gap after it, so one spacing is added to the width first: 320 inside
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The two lower limits prevent a zero
    // divisor and a grid without columns.
    return std::max(1, static_cast<int>(std::floor((inner + Spacing.x) / std::max(CellSize.x + Spacing.x, 1.0f))));
}

glm::vec2 LayoutGroup::Needed(const RectTransform& self, glm::vec2 ownSize) const {
    glm::vec2 sum(0.0f), most(0.0f);
    int n = 0;
    EachChild(self, [&](RectTransform& c) {
        // Negative sizes count as zero, here and in Arrange.
        glm::vec2 s = Direction == LayoutDirection::Grid ? CellSize : glm::max(c.SizeDelta, glm::vec2(0.0f));
        sum += s;
        most = glm::max(most, s);
        ++n;
    });
    glm::vec2 pad(Padding.x + Padding.y, Padding.z + Padding.w);
    glm::vec2 gaps = Spacing * static_cast<float>(std::max(n - 1, 0));
    switch (Direction) {
    case LayoutDirection::Horizontal: return pad + glm::vec2(sum.x + gaps.x, most.y);
    case LayoutDirection::Vertical: return pad + glm::vec2(most.x, sum.y + gaps.y);
    case LayoutDirection::Grid: {
        int cols = ColumnsFor(ownSize.x);
        // Rounds up: 7 children in 3 columns need 3 rows. With no children there are no rows and
        // only the padding remains.
        int rows = (n + cols - 1) / cols;
        int usedCols = std::min(n, cols);
        return pad + glm::vec2(usedCols * CellSize.x + std::max(usedCols - 1, 0) * Spacing.x,
                               rows * CellSize.y + std::max(rows - 1, 0) * Spacing.y);
    }
    }
    return pad;
}

void LayoutGroup::Arrange(RectTransform& self, glm::vec2 ownSize) const {
    glm::vec2 inner = ownSize - glm::vec2(Padding.x + Padding.y, Padding.z + Padding.w);
    glm::vec2 align = AlignFactor(ChildAlign);
    // Padding is taken off both sizes, so inner minus need is the space left over. It is negative
    // when the children do not fit, and a centred row then sticks out on both sides.
    glm::vec2 need = Needed(self, ownSize) - glm::vec2(Padding.x + Padding.y, Padding.z + Padding.w);
    int cols = ColumnsFor(ownSize.x);
    int i = 0;
    float cursor = 0.0f;
    EachChild(self, [&](RectTransform& c) {
        // Both anchors sit on the parent's top-left corner, so positions below run right with
        // positive x and down with negative y.
        c.AnchorMin = c.AnchorMax = {0.0f, 1.0f};
        glm::vec2 size = Direction == LayoutDirection::Grid ? CellSize : glm::max(c.SizeDelta, glm::vec2(0.0f));
        if (Direction == LayoutDirection::Grid) c.SizeDelta = CellSize;
        glm::vec2 topLeft(Padding.x, -Padding.z);
        if (Direction == LayoutDirection::Horizontal) {
            // The whole row shifts by its share of the free width: 400 inside, 300 needed and a
            // factor of 0.5 start it at 50. On the other axis each child is aligned by its own
            // height.
            topLeft.x += (inner.x - need.x) * align.x + cursor;
            topLeft.y -= (inner.y - size.y) * (1.0f - align.y);
            cursor += size.x + Spacing.x;
        } else if (Direction == LayoutDirection::Vertical) {
            topLeft.y -= (inner.y - need.y) * (1.0f - align.y) + cursor;
            topLeft.x += (inner.x - size.x) * align.x;
            cursor += size.y + Spacing.y;
        } else {
            int col = i % cols, row = i / cols;
            topLeft.x += (inner.x - need.x) * align.x;
            // With 3 columns, child 4 goes to column 1 of row 1; cells of 100 and gaps of 10 move
            // it by (110, -110).
            topLeft += glm::vec2(col * (CellSize.x + Spacing.x), -row * (CellSize.y + Spacing.y));
        }
        // The child's pivot, from its top-left corner.
        c.AnchoredPosition = topLeft + glm::vec2(c.Pivot.x * size.x, -(1.0f - c.Pivot.y) * size.y);
        ++i;
    });
}

DM_REGISTER(LayoutGroup) {
    EnumNames::Register<LayoutDirection>({{"Horizontal", LayoutDirection::Horizontal},
                                          {"Vertical", LayoutDirection::Vertical},
                                          {"Grid", LayoutDirection::Grid}});
    RegisterComponent<LayoutGroup>("LayoutGroup")
        .Field("Direction", &LayoutGroup::Direction)
        .Field("Spacing", &LayoutGroup::Spacing)
        .Field("Padding", &LayoutGroup::Padding)
        .Field("CellSize", &LayoutGroup::CellSize)
        .Field("Columns", &LayoutGroup::Columns)
        .Field("ChildAlign", &LayoutGroup::ChildAlign)
        .Field("FitContent", &LayoutGroup::FitContent);
}

} // namespace engine
