#pragma once
#include "engine/scene/FieldKinds.h"
#include "game/look/BZ_Customize.h"

// Places a big zombie model and gives it the look chosen on this object.
class BZ_CharInstantiate : public engine::Component {
public:
    int bodyTyp = 0, shirtTyp = 0, shortsTyp = 0;
    BZ_AssetsList* materialsList = nullptr;
    engine::ModelRenderer* skinnedMeshRenderer = nullptr;
    engine::TemplateRef templateObject;
    BZ_Customize::BodyType bodyType = BZ_Customize::BodyType::V1;
    BZ_Customize::ShirtType shirtType = BZ_Customize::ShirtType::V1;
    BZ_Customize::ShortsType shortsType = BZ_Customize::ShortsType::V1;

    void OnStart() override;
    engine::GameObject* Instance() const { return _instance; }

private:
    engine::GameObject* _instance = nullptr;
};
