#pragma once
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

// The materials a big zombie model's look is made of: skins by body type, clothes by shirt and
// shorts type alike.
class BZ_AssetsList : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> SkinMaterials = std::vector<std::shared_ptr<engine::Material>>(4);
    std::vector<std::shared_ptr<engine::Material>> ClothesMaterials = std::vector<std::shared_ptr<engine::Material>>(4);
};

// The same lists for the body-parts layout.
class BZ_AssetsListBP : public BZ_AssetsList {};
