/*
 * Registers the placer and its fields by name, so that scene content can fill them in.
 */
#include "game/map/MapNodePlacer.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(MapNodePlacer) {
    engine::RegisterComponent<MapNodePlacer>("MapNodePlacer")
        .Field("Id", &MapNodePlacer::Id)
        .Field("Name", &MapNodePlacer::Name)
        .Field("Forest", &MapNodePlacer::Forest)
        .Field("NearWater", &MapNodePlacer::NearWater);
}
