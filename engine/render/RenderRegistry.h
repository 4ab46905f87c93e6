#pragma once
#include "engine/render/DrawList.h"

#include <string>
#include <unordered_set>

namespace engine {

class World;
class MeshRenderer;
class ModelRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;
class PathGenerator;
class MeshFilter;

// Everything in a world that draws, by kind: each drawable component joins its list
// when it is enabled (active in the hierarchy) and leaves it when disabled or
// destroyed. A renderer walks these lists instead of every component of the world.
class RenderRegistry {
public:
    explicit RenderRegistry(World&) {}

    DrawList<MeshRenderer> Meshes;
    DrawList<ModelRenderer> Models;
    DrawList<LineRenderer> Lines;
    DrawList<SpriteRenderer> Sprites;
    DrawList<ParticleSystem> Particles;
    DrawList<PathGenerator> Paths;
    DrawList<MeshFilter> Filters;

    DrawList<MeshRenderer>& ListFor(MeshRenderer*) { return Meshes; }
    DrawList<ModelRenderer>& ListFor(ModelRenderer*) { return Models; }
    DrawList<LineRenderer>& ListFor(LineRenderer*) { return Lines; }
    DrawList<SpriteRenderer>& ListFor(SpriteRenderer*) { return Sprites; }
    DrawList<ParticleSystem>& ListFor(ParticleSystem*) { return Particles; }
    DrawList<PathGenerator>& ListFor(PathGenerator*) { return Paths; }
    DrawList<MeshFilter>& ListFor(MeshFilter*) { return Filters; }

    // From a component's OnEnable and OnDisable (T: one of the kinds above).
    template <class T> static void Enable(T* c);
    template <class T> static void Disable(T* c);

    // True the first time a name is reported, so a missing mesh is logged once per world.
    bool FirstReport(const std::string& name) { return _reported.insert(name).second; }

private:
    std::unordered_set<std::string> _reported;
};

} // namespace engine
