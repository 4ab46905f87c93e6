#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// One row of a loot list ("UI/UIResource"): the item's icon and how many.
class UIResource : public engine::Component {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Count = nullptr;
};
