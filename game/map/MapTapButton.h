#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Selectable;
} // namespace engine

// Presses a button when its object is tapped in the scene (through a Selectable on the same
// object): a button on a canvas placed in the world takes no fingers of its own, so the marker
// over the selected node is what the player taps.
class MapTapButton : public engine::Component {
public:
    engine::Button* Button = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Selectable* _selectable = nullptr;
    int _selectedId = 0;
};
