#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

namespace framework {
class LevelManager;
}

// Gives the level manager the one character the player chose, before it spawns anyone.
class SetLevelManagerCharacter : public engine::Component {
public:
    framework::LevelManager* LevelManager = nullptr;
    engine::TemplateRef Man;
    engine::TemplateRef Girl;

    void OnCreate() override;
};
