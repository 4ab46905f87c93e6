#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Selectable;
}
class MapButton;

// Presses a button when its object is tapped in the scene (through a Selectable on the same
// object), so the marker over the selected node works as that node's travel button until the
// screens have widgets.
class MapTapButton : public engine::Component {
public:
    MapButton* Button = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Selectable* _selectable = nullptr;
    int _selectedId = 0;
};
