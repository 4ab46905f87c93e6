#pragma once
#include "engine/model/Model.h"
#include "engine/render/DrawList.h"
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
};

} // namespace engine
