#include "engine/model/ModelRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

DM_REGISTER(ModelRenderer) {
    RegisterComponent<ModelRenderer>("ModelRenderer")
        .Field("Model", &ModelRenderer::Model)
        .Field("Visible", &ModelRenderer::Visible);
}

void ModelRenderer::OnCreate() { Load(); }
void ModelRenderer::OnEnable() { RenderRegistry::Enable(this); }
void ModelRenderer::OnDisable() { RenderRegistry::Disable(this); }

void ModelRenderer::Load() {
    if (Model.Empty() || (_model && _model->Path == Model.Path)) return;
    auto m = engine::Model::Get(Model.Path);
    if (!m) {
        Log::Error("[model] " + Owner().Path() + ": no model '" + Model.Path + "'");
        return;
    }
    SetModel(std::move(m));
}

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
}

bool ModelRenderer::SetPartVisible(std::string_view part, bool visible) {
    int index = _model ? _model->FindPart(part) : -1;
    if (index < 0) return false;
    _shown[static_cast<size_t>(index)] = visible ? 1 : 0;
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
    return GetTransform().LocalToWorld() * _partMatrices[static_cast<size_t>(part)] * _model->BoxMatrix(part);
}

} // namespace engine
