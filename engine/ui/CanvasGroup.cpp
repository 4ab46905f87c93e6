/*
 * Registers CanvasGroup and its three fields by name, so the component registry can reach them
 * without the class.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

DM_REGISTER(CanvasGroup) {
    RegisterComponent<CanvasGroup>("CanvasGroup")
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
}

} // namespace engine
