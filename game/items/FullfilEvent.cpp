/*
 * Reads the event from content just as a plain CallList, by forwarding to that loader.
 */
#include "game/items/FullfilEvent.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

bool FieldTraits<FullfilEvent>::Load(FullfilEvent& f, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    return FieldTraits<CallList>::Load(f, j, ctx, err);
}

} // namespace engine
