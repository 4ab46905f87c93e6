/*
 * Holds the pipeline asset that is active for the whole program and builds the default one on
 * demand. Current and HasCurrent both go through CurrentShared, which creates the default when
 * nothing has been set since the start or the last Reset. SetCurrent replaces the asset, and a
 * null passed to it stays null until another call changes it.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/Statics.h"
#include "engine/render/RenderSettings.h"
namespace engine {

namespace {
struct State {
    std::shared_ptr<RenderPipelineAsset> current;
    // Tells "nothing chosen yet" from a chosen null: after SetCurrent(nullptr) this is true, so no
    // default is built and HasCurrent answers false.
    bool set = false; // Current() makes the default on first use
};
State& S() {
    static State s;
    return s;
}
} // namespace

RenderPipelineAsset::RenderPipelineAsset(std::string name, bool withRendererDataList)
    : Name(std::move(name)), _hasList(withRendererDataList) {}

RendererData& RenderPipelineAsset::AddRendererData(std::string name) {
    // An asset made without a list starts to expose one from here on.
    _hasList = true;
    _rendererDataList.push_back(std::make_shared<RendererData>(std::move(name)));
    // The list holds shared pointers, so this reference stays valid when later additions make the
    // vector reallocate.
    return *_rendererDataList.back();
}

std::shared_ptr<RenderPipelineAsset> RenderPipeline::CreateDefault() {
    auto asset = std::make_shared<RenderPipelineAsset>("DeadMilesPipeline");
    RendererData& forward = asset->AddRendererData("ForwardRenderer");
    forward.Features.push_back(std::make_shared<FogFeature>("FogGreen", Color(0.35f, 0.55f, 0.3f), 0.035f));
    forward.Features.push_back(std::make_shared<FogFeature>("FogBlue", Color(0.3f, 0.45f, 0.65f), 0.03f));
    forward.Features.push_back(std::make_shared<FogFeature>("FogDark", Color(0.08f, 0.08f, 0.1f), 0.05f));
    forward.Features.push_back(std::make_shared<FogFeature>("FogRed", Color(0.6f, 0.22f, 0.18f), 0.035f));
    forward.Features.push_back(std::make_shared<OutlineFeature>("Outline"));
    return asset;
}

RenderPipelineAsset* RenderPipeline::Current() { return CurrentShared().get(); }

std::shared_ptr<RenderPipelineAsset> RenderPipeline::CurrentShared() {
    State& s = S();
    if (!s.set) {
        s.current = CreateDefault();
        s.set = true;
    }
    return s.current;
}

void RenderPipeline::SetCurrent(std::shared_ptr<RenderPipelineAsset> asset) {
    S().current = std::move(asset);
    S().set = true;
}

bool RenderPipeline::HasCurrent() { return Current() != nullptr; }

void RenderPipeline::Reset() {
    S().current = nullptr;
    S().set = false;
}

} // namespace engine

DM_RESET_STATICS(&engine::RenderPipeline::Reset);
DM_RESET_STATICS(&engine::RenderSettings::Reset);
DM_RESET_STATICS(&engine::RenderPipelineSettings::Reset);
