#pragma once
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class ModelRenderer;
} // namespace engine
class BZ_AssetsList;

// What the three customising components of the big zombie share: the choice, the face weights
// and the blend shapes they set.
class BZ_Customize : public engine::Component {
public:
    enum class BodyType { V1, V2, V3, V4 };
    enum class ShirtType { V1, V2, V3, V4, No };
    enum class ShortsType { V1, V2, V3, V4 };

    int bodyTyp = 0, shirtTyp = 0, shortsTyp = 0; // the choice last applied
    BZ_AssetsList* materialsList = nullptr;
    engine::ModelRenderer* skinnedMeshRenderer = nullptr;
    BodyType bodyType = BodyType::V1;
    ShirtType shirtType = ShirtType::V1;
    ShortsType shortsType = ShortsType::V1;
    float openMouthBS = 0, angryBS = 0, closeLeftEyeBS = 0, closeRightEyeBS = 0, closeBothEyesBS = 0;

    // Applies a body, shirt and shorts type.
    virtual void charCustomize(int body, int top, int bottom) = 0;

    // The model carries the look set on the object unless a placer chose one first.
    void OnStart() override;

protected:
    struct Look {
        std::shared_ptr<engine::Material> skin, bottom, top;
        bool shirt = true;
    };
    // Finds the list on this object and picks the materials; missing entries are logged.
    Look Pick(int body, int top, int bottom);
    void SetBlendShapes(int body) const;
    // A child by path, logged when the model lacks it.
    engine::GameObject* Child(const char* path) const;
    // A renderer's materials: a blocky model takes them by slot, a mesh the first one.
    static void SetMaterials(engine::GameObject* object, std::vector<std::shared_ptr<engine::Material>> materials);
    void Applied(int body, int top, int bottom);

private:
    bool _applied = false;
};
