#pragma once
#include "engine/scene/Component.h"

#include <string>

// Marks where a location of the map stands. An empty Name lets the map draw a kind.
class MapNodePlacer : public engine::Component {
public:
    int Id = 0;
    std::string Name;
    bool Forest = false;
    bool NearWater = false;
};
