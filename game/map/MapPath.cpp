/*
 * Looks up the spline once, at creation; until then Spline() returns null.
 */
#include "game/map/MapPath.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/spline/Spline.h"

DM_REGISTER(MapPath) { engine::RegisterComponent<MapPath>("MapPath"); }

void MapPath::OnCreate() { _spline = Owner().GetComponent<engine::Spline>(); }
