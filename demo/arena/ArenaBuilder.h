#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <string>

namespace demo {

// A test bed for the world layer: a ground with box obstacles, a moving target and
// a crowd of agents chasing it. The ground and obstacles go in while the scene loads (the
// navigation mesh is built before the first frame); the agents spawn on the first frame.
class ArenaBuilder : public engine::Component {
public:
    int Agents = 50; // the launch option "agents" wins when it is there and not negative
    int Obstacles = 40;
    int Seed = 7;
    glm::vec2 GroundSize{100.0f, 200.0f};
    std::string Prototype = "Zombie";
    std::string Clip = "Walk";
    float AgentSpeed = 3.5f;

    void OnCreate() override;
    void OnStart() override;
    int SpawnedAgents() const { return _spawned; }
    bool NavigationBuilt() const { return _navBuilt; }

private:
    void BuildGround();
    void BuildObstacles();
    engine::GameObject* BuildTarget();
    void SpawnAgents(engine::GameObject* target);

    int _spawned = 0;
    bool _navBuilt = false;
};

} // namespace demo
