#pragma once
#include "engine/scene/Component.h"

// Pans the map's view centre with a finger drag. A drag is never a tap (the input's tap rules),
// so the node under the finger is not selected; the centre's MapCenterLimit keeps it in bounds.
class MapDrag : public engine::Component {
public:
    engine::GameObject* Center = nullptr;
    float UnitsPerPixel = 0.03f; // world units the view moves per pixel of drag

    void OnUpdate() override;
};
