#pragma once
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Camera;
class World;
} // namespace engine
namespace framework {
class Character;
}
class MapNode;

// What the bot shoots at: the nearest living zombie head the view can be dragged to.
struct Target {
    bool Found = false;
    glm::vec3 AimPoint{0.0f};  // where the view's centre goes so the weapon's shot meets the head
    float Distance = 0.0f;     // from the character
    float OffDegrees = 0.0f;   // between the view's centre and the aim point now
    int Crowd = 0;             // living zombies around the target, the target included
    const void* Who = nullptr; // the zombie itself, to tell a new target from the last
};

// With inViewOnly, zombies outside the camera's view are not known.
Target NearestHead(engine::World& world, const framework::Character& player, const engine::Camera& camera,
                   bool inViewOnly = false);

// The places the map can ride to (not burnt, not the current one) in the order the bot tries
// them: the least far up the map first, so the map lasts as many days as it can, then the nearest,
// then by name. Places whose name the map shares come last: riding to one makes all of them
// current, which burns the map up to the last of them.
std::vector<MapNode*> Destinations(const std::vector<MapNode*>& nodes);
// Whether no other node has the node's name, so a press by path finds it.
bool NamedOnce(const std::vector<MapNode*>& nodes, const MapNode& node);
