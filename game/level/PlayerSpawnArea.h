#pragma once
#include "engine/scene/Component.h"

// Where the player starts: the assembly places the player and the bike inside half of Radius
// around it. Its object carries the level's spawn check point.
class PlayerSpawnArea : public engine::Component {
public:
    float Radius = 1.0f;
};
