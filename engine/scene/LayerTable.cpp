/*
 * Replaces the process-wide layer names with the list in a JSON text asset. The names are handed
 * over only after parsing and the size check succeed, so a failed load leaves the current names
 * untouched.
 */
#include "engine/scene/LayerTable.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"

#include <nlohmann/json.hpp>

namespace engine {

bool LayerTable::Load() {
    auto text = Resources::Load<TextAsset>("layers");
    if (!text) {
        Log::Warning("[content] no layer table 'layers': default layer names");
        return false;
    }
    try {
        auto j = nlohmann::json::parse(text->Text);
        auto names = j.at("layers").get<std::vector<std::string>>();
        // A shorter list is fine, as SetNames blanks the slots it does not fill.
        if (names.size() > 32) {
            Log::Error("[content] layers: more than 32 layer names");
            return false;
        }
        Layers::SetNames(names.data(), static_cast<int>(names.size()));
        return true;
    } catch (const nlohmann::json::exception& e) {
        Log::Error(std::string("[content] layers: ") + e.what());
        return false;
    }
}

} // namespace engine
