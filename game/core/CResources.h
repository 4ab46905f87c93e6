#pragma once
#include "engine/log/Log.h"
#include "engine/resources/JsonLimits.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The one gateway to the resource folder: every resource and table is loaded once
// per run and kept, a missing one included.
class CResources {
public:
    static inline std::unordered_map<std::string, std::shared_ptr<engine::Asset>> ResourceCache;

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        auto it = ResourceCache.find(path);
        if (it == ResourceCache.end()) it = ResourceCache.emplace(path, engine::Resources::Load<T>(path)).first;
        return std::dynamic_pointer_cast<T>(it->second);
    }

    // The table parsed into a record of class T. A text that does not parse logs the
    // parser's message and yields nothing from then on.
    template <class T> static std::shared_ptr<T> LoadFromJson(const std::string& path) {
        if (ResourceCache.find(path) == ResourceCache.end()) {
            auto text = Load<engine::TextAsset>(path);
            if (text) {
                auto record = std::make_shared<T>();
                ResourceCache[path] = nullptr;
                try {
                    nlohmann::json json;
                    std::string error;
                    if (!engine::ParseContentJson(text->Text, json, error)) {
                        engine::Log::Error("[res] " + path + ": " + error);
                    } else if (json.is_object()) {
                        json.get_to(*record);
                        ResourceCache[path] = record;
                    } else {
                        // Any other JSON value would read as an empty table without a word.
                        engine::Log::Error("[res] " + path + ": a table must be one JSON object");
                    }
                } catch (const nlohmann::json::exception& e) {
                    engine::Log::Error("[res] " + path + ": " + e.what());
                }
            }
        }
        return std::dynamic_pointer_cast<T>(ResourceCache[path]);
    }

    static engine::GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                                           const glm::quat& rotation, engine::Transform* parent);
    static engine::GameObject* Instantiate(const std::string& path, const glm::vec3& position);
    static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent);
    static engine::GameObject* Instantiate(const std::string& path);

    static void ResetCache() { ResourceCache.clear(); }
};
