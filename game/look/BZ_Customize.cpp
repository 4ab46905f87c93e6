/*
 * Does the work that the big zombie layouts share: it turns type numbers into materials, sets the
 * blend shapes and finds child objects by path. OnStart applies the object's own fields unless
 * charCustomize has already run, which _applied records. A missing material or child is logged and
 * passed on as null, so the rest of the look is still applied.
 */
#include "game/look/BZ_Customize.h"

#include "engine/log/Log.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/look/BZ_AssetsList.h"

#include <algorithm>

DM_REGISTER(BZ_Customize) {
    using C = BZ_Customize;
    engine::EnumNames::Register<C::BodyType>(
        {{"V1", C::BodyType::V1}, {"V2", C::BodyType::V2}, {"V3", C::BodyType::V3}, {"V4", C::BodyType::V4}});
    engine::EnumNames::Register<C::ShirtType>({{"V1", C::ShirtType::V1},
                                               {"V2", C::ShirtType::V2},
                                               {"V3", C::ShirtType::V3},
                                               {"V4", C::ShirtType::V4},
                                               {"No", C::ShirtType::No}});
    engine::EnumNames::Register<C::ShortsType>(
        {{"V1", C::ShortsType::V1}, {"V2", C::ShortsType::V2}, {"V3", C::ShortsType::V3}, {"V4", C::ShortsType::V4}});
    // charCustomize is pure virtual, so no object of this class can exist; the layouts get these
    // fields by naming it as their base.
    engine::RegisterRecord<C>("BZ_Customize")
        .Field("bodyType", &C::bodyType)
        .Field("shirtType", &C::shirtType)
        .Field("shortsType", &C::shortsType)
        .Field("openMouthBS", &C::openMouthBS)
        .Field("angryBS", &C::angryBS)
        .Field("closeLeftEyeBS", &C::closeLeftEyeBS)
        .Field("closeRightEyeBS", &C::closeRightEyeBS)
        .Field("closeBothEyesBS", &C::closeBothEyesBS);
}

void BZ_Customize::OnStart() {
    if (!_applied) charCustomize(static_cast<int>(bodyType), static_cast<int>(shirtType), static_cast<int>(shortsType));
}

void BZ_Customize::Applied(int body, int top, int bottom) {
    _applied = true;
    bodyTyp = body;
    shirtTyp = top;
    shortsTyp = bottom;
}

// Shirts and shorts index the same clothes list. Pick(1, 4, 2) gives skin 1 and clothes 2 for the
// shorts; 4 is ShirtType::No, so no top is looked up and no error is logged for it.
BZ_Customize::Look BZ_Customize::Pick(int body, int top, int bottom) {
    materialsList = Owner().GetComponent<BZ_AssetsList>();
    Look look;
    // Set before the list is checked, so that the shirt is shown or hidden correctly even on a
    // model without materials.
    look.shirt = top != static_cast<int>(ShirtType::No);
    if (!materialsList) {
        engine::Log::Error("[look] " + Owner().Path() + ": no material list on the model");
        return look;
    }
    auto at = [this](const std::vector<std::shared_ptr<engine::Material>>& list, int i, const char* what) {
        // The sign is tested before the cast, since -1 would turn into a huge size_t. An empty
        // entry counts as missing too.
        if (i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)])
            return list[static_cast<size_t>(i)];
        engine::Log::Error("[look] " + Owner().Path() + ": no " + what + " material " + std::to_string(i));
        return std::shared_ptr<engine::Material>();
    };
    look.skin = at(materialsList->SkinMaterials, body, "skin");
    look.bottom = at(materialsList->ClothesMaterials, bottom, "shorts");
    if (look.shirt) look.top = at(materialsList->ClothesMaterials, top, "shirt");
    return look;
}

void BZ_Customize::SetBlendShapes(int body) const {
    if (!skinnedMeshRenderer) return;
    auto* r = skinnedMeshRenderer;
    r->SetBlendShapeWeight(0, openMouthBS);
    r->SetBlendShapeWeight(1, angryBS);
    bool heavy = body == static_cast<int>(BodyType::V2) || body == static_cast<int>(BodyType::V4);
    // Written for every body type, so that a change from V2 to V1 takes the weight back to 0.
    r->SetBlendShapeWeight(2, heavy ? 100.0f : 0.0f);
    // The weight for one eye and the weight for both add up, capped at 100: 70 and 50 give 100,
    // not 120.
    r->SetBlendShapeWeight(3, std::min(closeLeftEyeBS + closeBothEyesBS, 100.0f));
    r->SetBlendShapeWeight(4, std::min(closeBothEyesBS + closeRightEyeBS, 100.0f));
}

engine::GameObject* BZ_Customize::Child(const char* path) const {
    if (auto* t = GetTransform().Find(path)) return &t->Owner();
    engine::Log::Error("[look] " + Owner().Path() + ": the model has no '" + path + "'");
    return nullptr;
}

void BZ_Customize::SetMaterials(engine::GameObject* object, std::vector<std::shared_ptr<engine::Material>> materials) {
    if (!object) return;
    // The first kind of renderer takes the whole list, null entries included; a plain mesh keeps
    // its material when the first entry is null.
    if (auto* model = object->GetComponent<engine::ModelRenderer>()) {
        model->SetSharedMaterials(std::move(materials));
    } else if (auto* mesh = object->GetComponent<engine::MeshRenderer>(); mesh && !materials.empty() && materials[0]) {
        mesh->SetSharedMaterial(materials[0]);
    }
}
