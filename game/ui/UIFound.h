#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

// The found-item pop-up ("UI/Found") that springs up where an item was picked up.
class UIFound : public engine::Component {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Count = nullptr;

    void SetResource(const std::string& icon, int count);
};
