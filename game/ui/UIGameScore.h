#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// Three stars of a score; listens to resource changes and does nothing with them yet.
class UIGameScore : public engine::Component {
public:
    engine::Image* Star1 = nullptr;
    engine::Image* Star2 = nullptr;
    engine::Image* Star3 = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    int _listener = 0;
};
