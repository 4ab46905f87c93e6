/*
 * Registers the two material lists as fields; the body-parts variant names the plain list as its
 * base and adds no fields.
 */
#include "game/look/BZ_AssetsList.h"

#include "engine/render/MaterialField.h"
#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(BZ_AssetsList) {
    engine::RegisterComponent<BZ_AssetsList>("BZ_AssetsList")
        .Field("SkinMaterials", &BZ_AssetsList::SkinMaterials)
        .Field("ClothesMaterials", &BZ_AssetsList::ClothesMaterials);
    engine::RegisterComponent<BZ_AssetsListBP>("BZ_AssetsListBP").Base<BZ_AssetsList>();
}
