#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The number of zombies alive, on the text of its own object.
class UIZCounter : public engine::Component {
public:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Text* _text = nullptr;
};
