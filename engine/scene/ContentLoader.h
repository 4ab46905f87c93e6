#pragma once
#include "engine/resources/Resources.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

// Builds scene objects from the JSON form of scenes and templates. Bad content is
// logged with its file and object path and left out; the rest loads.
class ContentLoader {
public:
    // Creates the objects of a scene document ({"objects": [...]}) into scene and wakes them.
    static std::vector<GameObject*> LoadScene(World& world, Scene& scene, const nlohmann::json& doc,
                                              const std::string& file);
    // A woken copy of the template, child of parent (top level when nullptr), keeping the
    // template's own placement.
    static GameObject* Instantiate(World& world, const ObjectTemplate& tmpl, Transform* parent = nullptr,
                                   Scene* scene = nullptr);
    // As above, then placed at a world position and rotation.
    static GameObject* Instantiate(World& world, const ObjectTemplate& tmpl, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
};

} // namespace engine
