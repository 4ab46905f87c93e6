#pragma once
#include "engine/scene/Component.h"

// Leaves the level for the map; bound to a control in content.
class LevelLoadMap : public engine::Component {
public:
    void LoadMap();
};
