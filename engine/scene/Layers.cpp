/*
 * Keeps one shared table of 32 layer names and looks it up in both directions; slots without a
 * name hold an empty string. SetNames and ResetToDefaults rewrite the whole table in place, so a
 * reference from LayerToName to a slot reads the new text afterwards.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Statics.h"
#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots are empty too, so without this check an empty name would match slot 3 of the
    // defaults.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

void Layers::SetNames(const std::string* names, int count) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i) n[i] = i < count ? names[i] : std::string();
}

void Layers::ResetToDefaults() {
    auto& n = Names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace engine

DM_RESET_STATICS(&engine::Layers::ResetToDefaults);
