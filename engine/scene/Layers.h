/*
 * Gives layers their names and packs sets of layers into 32 bits, one bit per layer number.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 layer names of the content table "layers".
class Layers {
public:
    static int NameToLayer(std::string_view name); // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetNames(const std::string* names, int count);
    static void ResetToDefaults();
};

struct LayerMask {
    uint32_t Bits = 0;
    // The range test comes first because shifting by a negative count or by 32 or more is
    // undefined.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (Bits >> layer) & 1u; }
    static LayerMask All() { return {0xFFFFFFFFu}; }
    // Of(5) gives 0x20; a number out of range gives an empty mask.
    static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
};

} // namespace engine
