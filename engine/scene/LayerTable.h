#pragma once

namespace engine {

// Reads the layer names from the content table "layers" (32 names).
class LayerTable {
public:
    // False (logged) when the table is missing or bad; the default names stay then.
    static bool Load();
};

} // namespace engine
