#pragma once
#include "engine/model/Model.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Shows a blocky model on its object. Holds the part frames the client draws: the rest pose,
// or the pose an Animator on the same object writes each frame.
class ModelRenderer : public Component {
public:
    AssetPath Model; // "Models/Zombie"
    bool Visible = true;
    // Content: material names by slot, null keeps a slot's own colours (see SetSharedMaterials).
    std::vector<std::shared_ptr<Material>> Materials;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    const engine::Model* GetModel() const { return _model.get(); }
    const std::shared_ptr<engine::Model>& ModelAsset() const { return _model; }
    void SetModel(std::shared_ptr<engine::Model> model);
    int PartCount() const { return _model ? _model->PartCount() : 0; }

    // Hides or shows one part and everything below it; false when there is no such part.
    bool SetPartVisible(std::string_view part, bool visible);
    void ShowAllParts();
    // The part's own flag and those of its ancestors.
    bool IsPartVisible(int part) const;

    // Materials of this renderer by slot (see Model::MaterialSlots): a part of slot i is drawn in
    // list[i]; parts of slots past the end of the list keep the model's colour. One material is
    // the whole renderer's: every part takes it, slots or not. An empty list gives the model back
    // its own colours.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return Materials; }
    // The colour the part is drawn in.
    Color PartColor(int part) const;

    // Blend-shape weights (0..100) by the index of the model's blend shapes; out of range
    // indices are ignored on set and read as 0.
    int BlendShapeCount() const { return _model ? static_cast<int>(_model->BlendShapes.size()) : 0; }
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // Unit cube to the part's box in the part's frame, reshaped by the blend shapes.
    glm::mat4 PartBoxMatrix(int part) const;

    // Part frames in model space, one per part.
    const std::vector<glm::mat4>& PartMatrices() const { return _partMatrices; }
    std::vector<glm::mat4>& MutablePartMatrices() { return _partMatrices; }
    // Unit cube to the world box of a part, for drawing.
    glm::mat4 PartBoxToWorld(int part) const;

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
    void Load();
    std::shared_ptr<engine::Model> _model;
    std::vector<glm::mat4> _partMatrices;
    std::vector<uint8_t> _shown;   // each part's own flag
    std::vector<uint8_t> _visible; // with its ancestors
    std::vector<float> _blendWeights;
};

} // namespace engine
