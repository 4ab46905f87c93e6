#pragma once
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Models, clips and controllers are shared by every object that shows them, so each kind
// is loaded once per path and kept. Resources::Load itself always reads the file again.
template <class T> class AssetCache {
public:
    static std::shared_ptr<T> Get(std::string_view path) {
        auto& map = Map();
        auto it = map.find(std::string(path));
        if (it != map.end()) return it->second;
        auto asset = Resources::Load<T>(path);
        // Misses are kept too, so a broken path logs its error once.
        map.emplace(std::string(path), asset);
        return asset;
    }
    // For assets built in code (tests, tools).
    static void Put(std::string_view path, std::shared_ptr<T> asset) { Map()[std::string(path)] = std::move(asset); }
    static void Clear() { Map().clear(); }

private:
    static std::unordered_map<std::string, std::shared_ptr<T>>& Map() {
        static std::unordered_map<std::string, std::shared_ptr<T>> map;
        return map;
    }
};

} // namespace engine
