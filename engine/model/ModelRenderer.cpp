/*
 * Keeps the per-object state needed to draw a shared model: part frames, visibility flags, blend
 * weights and materials. OnCreate loads the model by path, and SetModel sizes the per-part and
 * per-shape arrays to match it, so other methods can index them by the model's own numbering.
 * Enabling and disabling only enter or remove the component in the render registry. The shared
 * model is not modified here; its boxes are reshaped in matrices computed on request.
 */
#include "engine/model/ModelRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/MaterialField.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

DM_REGISTER(ModelRenderer) {
    RegisterComponent<ModelRenderer>("ModelRenderer")
        .Field("Model", &ModelRenderer::Model)
        .Field("Visible", &ModelRenderer::Visible)
        .Field("Materials", &ModelRenderer::Materials);
}

void ModelRenderer::OnCreate() { Load(); }
void ModelRenderer::OnEnable() { RenderRegistry::Enable(this); }
void ModelRenderer::OnDisable() { RenderRegistry::Disable(this); }

void ModelRenderer::Load() {
    // A model already set with the same path is kept, so its pose, hidden parts and weights are
    // not reset.
    if (Model.Empty() || (_model && _model->Path == Model.Path)) return;
    auto m = engine::Model::Get(Model.Path);
    if (!m) {
        Log::Error("[model] " + Owner().Path() + ": no model '" + Model.Path + "'");
        return;
    }
    SetModel(std::move(m));
}

// Swapping models discards the old pose, hidden parts and blend weights, since their indices mean
// nothing in the new one. Materials are kept. Copying the path lets a later Load see that this
// model is already in place.
void ModelRenderer::SetModel(std::shared_ptr<engine::Model> model) {
    _model = std::move(model);
    if (_model) {
        Model.Path = _model->Path;
        _model->RestPose(_partMatrices);
    } else {
        _partMatrices.clear();
    }
    _shown.assign(_partMatrices.size(), 1);
    _visible.assign(_partMatrices.size(), 1);
    _blendWeights.assign(_model ? _model->BlendShapes.size() : 0, 0.0f);
}

void ModelRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    Materials.clear();
    if (material) Materials.push_back(std::move(material));
}

void ModelRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    Materials = std::move(materials);
}

Color ModelRenderer::PartColor(int part) const {
    const Color& own = _model->Parts[static_cast<size_t>(part)].Colour;
    if (Materials.empty()) return own;
    // A single material skips the slot lookup and covers every part. With two materials, a part in
    // slot 2 is past the end and keeps its own colour, as does a part whose slot holds null.
    size_t slot = Materials.size() == 1 ? 0 : static_cast<size_t>(_model->SlotOf(part));
    return slot < Materials.size() && Materials[slot] ? Materials[slot]->MainColor : own;
}

void ModelRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && static_cast<size_t>(index) < _blendWeights.size())
        _blendWeights[static_cast<size_t>(index)] = weight;
}

float ModelRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _blendWeights.size() ? _blendWeights[static_cast<size_t>(index)]
                                                                           : 0.0f;
}

glm::mat4 ModelRenderer::PartBoxMatrix(int part) const {
    const ModelPart& p = _model->Parts[static_cast<size_t>(part)];
    glm::vec3 center = p.BoxCenter, size = p.BoxSize;
    for (size_t s = 0; s < _blendWeights.size(); ++s) {
        float w = _blendWeights[s] / 100.0f;
        if (w == 0.0f) continue;
        for (const auto& t : _model->BlendShapes[s].Targets) {
            if (t.Part != part) continue;
            center += t.Offset * w;
            // Scale is blended from 1, not from 0: a Scale of 1.4 at weight 50 gives 1 + 0.4 * 0.5
            // = 1.2. Across shapes, offsets add up while scale factors multiply.
            size *= glm::vec3(1.0f) + (t.Scale - glm::vec3(1.0f)) * w;
        }
    }
    // Weights are not clamped on set, so a Scale of 0 at weight 150 gives a factor of -0.5; the
    // floor of zero flattens such a box instead of mirroring it.
    return glm::scale(glm::translate(glm::mat4(1.0f), center), glm::max(size, glm::vec3(0.0f)));
}

bool ModelRenderer::SetPartVisible(std::string_view part, bool visible) {
    int index = _model ? _model->FindPart(part) : -1;
    if (index < 0) return false;
    _shown[static_cast<size_t>(index)] = visible ? 1 : 0;
    // Recomputes from the parts' own flags, parents first, so a part hidden on its own stays
    // hidden when its parent is shown again.
    for (size_t i = 0; i < _visible.size(); ++i) {
        int parent = _model->Parts[i].Parent;
        _visible[i] = _shown[i] && (parent < 0 || _visible[static_cast<size_t>(parent)]);
    }
    return true;
}

void ModelRenderer::ShowAllParts() {
    _shown.assign(_shown.size(), 1);
    _visible.assign(_visible.size(), 1);
}

bool ModelRenderer::IsPartVisible(int part) const {
    return part >= 0 && static_cast<size_t>(part) < _visible.size() && _visible[static_cast<size_t>(part)];
}

glm::mat4 ModelRenderer::PartBoxToWorld(int part) const {
    // Reads right to left: unit cube to part frame, part frame to model space, model space to
    // world. A valid part and a set model are required.
    return GetTransform().LocalToWorld() * _partMatrices[static_cast<size_t>(part)] * PartBoxMatrix(part);
}

} // namespace engine
