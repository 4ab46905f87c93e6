#pragma once
#include "engine/scene/FieldKinds.h"
#include "game/enemies/SwarmAction.h"

#include <string>
#include <vector>

// A test zone: every entry of the player drops a hundred objects around Target.
class Spawner : public SwarmAction {
public:
    static constexpr int DROP = 100;

    engine::GameObject* Target = nullptr;
    std::vector<engine::TemplateRef> ObjectsToInstantiate;
    float Radius = 5.0f;
    // The label that shows the running total (its Text).
    engine::GameObject* Total = nullptr;

    void OnStart() override;
    const std::string& TotalText() const { return _totalText; }
    int Dropped() const { return _total; }

protected:
    void Activate() override;

private:
    void ShowTotal();

    int _total = 0;
    std::string _totalText;
};
