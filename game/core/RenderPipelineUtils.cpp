/*
 * Looks up renderer features in the pipeline's renderer data and reads or switches their active
 * state. Each lookup goes through GetRendererDataList, which first has BuildCache settle whether
 * the active pipeline offers a list. Only that yes or no is remembered; the list itself is fetched
 * anew on each call.
 */
#include "game/core/RenderPipelineUtils.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"

void RenderPipelineUtils::BuildCache() {
    if (_cacheBuilt) return;
    // Set before the check, so a failure is logged once and not retried. A first call made before
    // a pipeline is active therefore keeps lookups empty until ResetCache.
    _cacheBuilt = true;
    // The list is looked for once: a pipeline that does not expose it leaves every
    // lookup empty, so fog and outline stay as the pipeline has them.
    engine::RenderPipelineAsset* asset = engine::RenderPipeline::Current();
    if (asset && asset->RendererDataList()) {
        _renderDataListFieldInfo = true;
        return;
    }
    std::string message =
        asset ? "pipeline '" + asset->Name + "' has no renderer data list" : "no render pipeline is active";
    engine::Log::Error("RenderPipelineUtils reflection cache build failed. Maybe the API has changed? \n" + message);
}

bool RenderPipelineUtils::RenderDataListAvailable() {
    BuildCache();
    return _renderDataListFieldInfo;
}

void RenderPipelineUtils::ResetCache() {
    _cacheBuilt = false;
    _renderDataListFieldInfo = false;
}

const RenderPipelineUtils::RendererDataList*
RenderPipelineUtils::GetRendererDataList(const engine::RenderPipelineAsset* asset) {
    BuildCache();
    if (!asset) asset = engine::RenderPipeline::Current();
    // The flag comes from the pipeline active at the first check, so it also decides for an asset
    // passed in: after a failed check, even one with a list gives null.
    if (!asset || !_renderDataListFieldInfo) return nullptr;
    return asset->RendererDataList();
}

engine::RendererFeature* RenderPipelineUtils::GetRendererFeature(std::string_view rendererName) {
    const RendererDataList* list = GetRendererDataList();
    if (!list || list->empty()) return nullptr;
    for (auto& data : *list) {
        if (!data) continue;
        // A case-sensitive substring match, so "Fog" also finds "HeightFog", and an empty name
        // finds the first feature. The pointer is borrowed; the renderer data keeps ownership.
        for (auto& f : data->Features)
            if (f && f->Name.find(rendererName) != std::string::npos) return f.get();
    }
    return nullptr;
}

bool RenderPipelineUtils::IsRendererFeatureActive(std::string_view rendererName, bool defaultValue) {
    engine::RendererFeature* f = GetRendererFeature(rendererName);
    return f ? f->IsActive() : defaultValue;
}

void RenderPipelineUtils::SetRendererFeatureActive(std::string_view rendererName, bool active) {
    // An unknown name is ignored silently.
    if (engine::RendererFeature* f = GetRendererFeature(rendererName)) f->SetActive(active);
}

DM_RESET_STATICS(&RenderPipelineUtils::ResetCache);
