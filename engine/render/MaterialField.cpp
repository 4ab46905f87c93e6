/*
 * Turns a JSON name into a shared material; null clears the field, and on failure f keeps its
 * value.
 */
#include "engine/render/MaterialField.h"

#include <nlohmann/json.hpp>

namespace engine {

bool FieldTraits<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& f, const nlohmann::json& j, LoadContext&,
                                                  std::string& err) {
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    // Leaves err untouched; only an empty name sets a message.
    if (!j.is_string()) return false;
    if (j.get<std::string>().empty()) {
        err = "a material needs a name";
        return false;
    }
    f = Material::Shared(j.get<std::string>());
    return true;
}

} // namespace engine
