/*
 * Registers the row's icon and count fields; the row has no behaviour of its own.
 */
#include "game/ui/UIResource.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

DM_REGISTER(UIResource) {
    engine::RegisterComponent<UIResource>("UIResource")
        .Field("Icon", &UIResource::Icon)
        .Field("Count", &UIResource::Count);
}
