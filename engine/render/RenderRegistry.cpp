/*
 * Moves drawable components in and out of their world's draw lists, with ListFor picking the list
 * by component type at compile time.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/World.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/spline/PathGenerator.h"

namespace engine {

template <class T> void RenderRegistry::Enable(T* c) {
    c->GetWorld().template EnsureService<RenderRegistry>().ListFor(c).Add(c);
}

// Looks the registry up without creating it, since with no registry there is no list to leave.
template <class T> void RenderRegistry::Disable(T* c) {
    if (auto* registry = c->GetWorld().template GetService<RenderRegistry>()) registry->ListFor(c).Remove(c);
}

// The template bodies live here, so a new drawable kind needs a line below besides its list and
// ListFor overload.
#define DM_DRAWABLE(T)                                                                                                 \
    template void RenderRegistry::Enable<T>(T*);                                                                       \
    template void RenderRegistry::Disable<T>(T*);
DM_DRAWABLE(MeshRenderer)
DM_DRAWABLE(ModelRenderer)
DM_DRAWABLE(LineRenderer)
DM_DRAWABLE(SpriteRenderer)
DM_DRAWABLE(ParticleSystem)
DM_DRAWABLE(PathGenerator)
DM_DRAWABLE(MeshFilter)
#undef DM_DRAWABLE

} // namespace engine
