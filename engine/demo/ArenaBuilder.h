#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <string>

namespace engine {

// A test bed for the world layer: a ground with box obstacles, a moving target and
// a crowd of agents chasing it. Builds everything on its first frame.
class ArenaBuilder : public Component {
public:
    // --agents on the command line wins over the scene's value when not negative.
    static inline int AgentsOverride = -1;

    int Agents = 50;
    int Obstacles = 40;
    int Seed = 7;
    glm::vec2 GroundSize{100.0f, 200.0f};
    std::string Prototype = "Zombie";
    std::string Clip = "Walk";
    float AgentSpeed = 3.5f;

    void OnStart() override;
    int SpawnedAgents() const { return _spawned; }
    bool NavigationBuilt() const { return _navBuilt; }

private:
    void BuildGround();
    void BuildObstacles();
    GameObject* BuildTarget();
    void SpawnAgents(GameObject* target);

    int _spawned = 0;
    bool _navBuilt = false;
};

} // namespace engine
