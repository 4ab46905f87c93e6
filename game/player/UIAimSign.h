#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// The screen aim sign of the level's HUD. It has no behaviour of its own: the player's weapon
// aim finds the scene's one UIAimSign and tints Sprite to say whether the aim can be shot.
class UIAimSign : public engine::Component {
public:
    engine::Image* Sprite = nullptr;
};
