/*
 * Creates objects in the current world from templates that come through the shared resource cache,
 * so repeated spawns of one path reuse one loaded template. The cache is emptied by the statics
 * reset registered at the end.
 */
#include "game/core/CResources.h"

#include "engine/core/Statics.h"
#include "engine/scene/World.h"
#include "engine/scene/ContentLoader.h"

using engine::GameObject;
using engine::ObjectTemplate;

GameObject* CResources::Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                    engine::Transform* parent) {
    auto tmpl = Load<ObjectTemplate>(path);
    // Null covers a missing template and a path already cached as another asset type, so callers
    // must check the result.
    if (!tmpl) return nullptr;
    return engine::ContentLoader::Instantiate(engine::World::Current(), *tmpl, position, rotation, parent);
}

GameObject* CResources::Instantiate(const std::string& path, const glm::vec3& position) {
    return Instantiate(path, position, glm::quat(1, 0, 0, 0), nullptr);
}

GameObject* CResources::Instantiate(const std::string& path, engine::Transform* parent) {
    return Instantiate(path, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
}

// Passes no placement at all, leaving it to the loader's defaults, unlike the overloads above,
// which force an identity rotation.
GameObject* CResources::Instantiate(const std::string& path) {
    auto tmpl = Load<ObjectTemplate>(path);
    if (!tmpl) return nullptr;
    return engine::ContentLoader::Instantiate(engine::World::Current(), *tmpl);
}

DM_RESET_STATICS(&CResources::ResetCache);
