/*
 * Keeps a mesh component in its world's draw list while it is enabled and exposes its colour to
 * content.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void MeshFilter::OnEnable() { RenderRegistry::Enable(this); }
void MeshFilter::OnDisable() { RenderRegistry::Disable(this); }

DM_REGISTER(MeshFilter) { RegisterComponent<MeshFilter>("MeshFilter").Field("Color", &MeshFilter::MeshColor); }

} // namespace engine
