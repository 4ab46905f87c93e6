#pragma once
#include "engine/render/RenderPipeline.h"

#include <memory>
#include <string_view>
#include <vector>

// Finds renderer features of the active render pipeline by name or kind and
// switches them. Static only.
class RenderPipelineUtils {
public:
    RenderPipelineUtils() = delete;

    using RendererDataList = std::vector<std::shared_ptr<engine::RendererData>>;

    // The renderer data of asset, or of the active pipeline when asset is null;
    // null when there is none to read.
    static const RendererDataList* GetRendererDataList(const engine::RenderPipelineAsset* asset = nullptr);

    // The first feature, in renderer then feature order, whose name contains rendererName.
    static engine::RendererFeature* GetRendererFeature(std::string_view rendererName);
    template <class T> static T* GetRendererFeature() {
        const RendererDataList* list = GetRendererDataList();
        if (!list) return nullptr;
        for (auto& data : *list)
            if (data)
                for (auto& f : data->Features)
                    if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

    static bool IsRendererFeatureActive(std::string_view rendererName, bool defaultValue = false);
    template <class T> static bool IsRendererFeatureActive(bool defaultValue = false) {
        T* f = GetRendererFeature<T>();
        return f ? f->IsActive() : defaultValue;
    }
    static void SetRendererFeatureActive(std::string_view rendererName, bool active);
    template <class T> static void SetRendererFeatureActive(bool active) {
        if (T* f = GetRendererFeature<T>()) f->SetActive(active);
    }

    // Whether the renderer data list can be reached at all; settled on first use,
    // for the rest of the run.
    static bool RenderDataListAvailable();
    // Forgets the first-use check (test fixtures).
    static void ResetCache();

private:
    static void BuildCache();
    static inline bool _cacheBuilt = false;
    static inline bool _renderDataListFieldInfo = false;
};
