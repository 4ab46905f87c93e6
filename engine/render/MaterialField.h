#pragma once
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// A material field in content is a material's name ("MapBurning"): the shared material of that
// name, coloured from content/materials.json; null for none.
template <> struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr const char* KIND = "material name";
    static bool Load(std::shared_ptr<Material>& f, const nlohmann::json& j, LoadContext&, std::string& err);
};

} // namespace engine
