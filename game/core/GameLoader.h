#pragma once
#include "engine/scene/Component.h"

// The boot scene's one component: loads the scene that fits the saved progress.
class GameLoader : public engine::Component {
public:
    void OnStart() override { Load(); }
    void Load();
    bool Loading() const { return _loading; }

private:
    bool _loading = false;
};
