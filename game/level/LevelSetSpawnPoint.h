#pragma once
#include "engine/scene/Component.h"

// On the level manager: the spawn area's check point becomes the level's initial spawn point.
class LevelSetSpawnPoint : public engine::Component {
public:
    void OnCreate() override;
};
