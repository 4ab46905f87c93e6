#pragma once
// The field kinds public headers hold, without the registry and the JSON library: include
// engine/scene/ComponentRegistry.h only where types register or load.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

struct LoadContext;

// A path to an object template in the resource folder.
struct TemplateRef {
    std::string Path;
    bool Empty() const { return Path.empty(); }
};
// A path to any other resource (clip, sound, model, table).
struct AssetPath {
    std::string Path;
    bool Empty() const { return Path.empty(); }
};

// How content loads a field of type T; a header may declare the traits of its own kind:
//   template <> struct FieldTraits<std::shared_ptr<AudioClip>> { KIND; static bool Load(...); };
template <class T, class = void> struct FieldTraits;

} // namespace engine
