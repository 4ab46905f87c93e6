#pragma once
#include "engine/core/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A switchable pass of a renderer, found by name.
class RendererFeature {
public:
    explicit RendererFeature(std::string name) : Name(std::move(name)) {}
    virtual ~RendererFeature() = default;
    std::string Name;
    bool IsActive() const { return _active; }
    void SetActive(bool active) { _active = active; }

private:
    bool _active = false;
};

// Coloured distance fog.
class FogFeature : public RendererFeature {
public:
    FogFeature(std::string name, Color color, float density)
        : RendererFeature(std::move(name)), FogColor(color), Density(density) {}
    Color FogColor;
    float Density; // per world unit, exponential squared
};

// Dark edges around the silhouettes of objects.
class OutlineFeature : public RendererFeature {
public:
    using RendererFeature::RendererFeature;
    Color OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float Width = 1.5f; // pixels
};

// One renderer of the pipeline and the features it runs, in order.
class RendererData {
public:
    explicit RendererData(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::vector<std::shared_ptr<RendererFeature>> Features;
};

// The pipeline's settings object. A pipeline made without a renderer data list
// exposes none (RendererDataList() is nullptr).
class RenderPipelineAsset {
public:
    explicit RenderPipelineAsset(std::string name, bool withRendererDataList = true);
    std::string Name;
    const std::vector<std::shared_ptr<RendererData>>* RendererDataList() const {
        return _hasList ? &_rendererDataList : nullptr;
    }
    std::vector<std::shared_ptr<RendererData>>* RendererDataList() { return _hasList ? &_rendererDataList : nullptr; }
    RendererData& AddRendererData(std::string name);

private:
    bool _hasList;
    std::vector<std::shared_ptr<RendererData>> _rendererDataList;
};

// The active pipeline asset the renderer draws with.
class RenderPipeline {
public:
    // The game's pipeline unless something else (or nothing) was set.
    static RenderPipelineAsset* Current();
    static std::shared_ptr<RenderPipelineAsset> CurrentShared();
    // nullptr leaves no pipeline active.
    static void SetCurrent(std::shared_ptr<RenderPipelineAsset> asset);
    static bool HasCurrent();
    // The game's pipeline: one forward renderer with the fogs "FogGreen", "FogBlue",
    // "FogDark", "FogRed" and the "Outline" feature, all off.
    static std::shared_ptr<RenderPipelineAsset> CreateDefault();
    // Back to a fresh default pipeline (test fixtures).
    static void Reset();
};

} // namespace engine
