#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Fades and gates a piece of the interface as a whole: the renderer multiplies the alpha of
// everything below by Alpha; input skips it when it is not Interactable.
class CanvasGroup : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

} // namespace engine
