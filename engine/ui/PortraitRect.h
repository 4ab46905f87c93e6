#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// A second box for its element on a screen held upright (taller than wide): the layout puts
// these values into the element's RectTransform while the screen is portrait and gives the
// content's own values back in landscape. Only a change of shape writes them, so tweens and
// code that move the element in between keep their moves.
class PortraitRect : public Component {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // Puts the box of this shape into the rect when it is not there yet.
    void Apply(RectTransform& rect, bool portrait);
    bool InPortrait() const { return _shape == 1; }

private:
    int _shape = -1; // -1 none applied yet, 0 landscape, 1 portrait
    glm::vec2 _landMin{0.0f}, _landMax{0.0f}, _landPivot{0.0f}, _landPos{0.0f}, _landSize{0.0f};
};

} // namespace engine
