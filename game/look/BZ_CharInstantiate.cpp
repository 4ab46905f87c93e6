/*
 * Places a model from its template at this object's position and rotation, then passes the three
 * chosen types to the look component found on it. That call marks the look as applied, so a later
 * OnStart of the look keeps it.
 */
#include "game/look/BZ_CharInstantiate.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/core/CResources.h"
#include "game/look/BZ_CharCustomize.h"

DM_REGISTER(BZ_CharInstantiate) {
    engine::RegisterComponent<BZ_CharInstantiate>("BZ_CharInstantiate")
        .Field("templateObject", &BZ_CharInstantiate::templateObject)
        .Field("bodyType", &BZ_CharInstantiate::bodyType)
        .Field("shirtType", &BZ_CharInstantiate::shirtType)
        .Field("shortsType", &BZ_CharInstantiate::shortsType);
}

void BZ_CharInstantiate::OnStart() {
    auto& t = GetTransform();
    _instance = CResources::Instantiate(templateObject.Path, t.Position(), t.Rotation(), nullptr);
    if (!_instance) {
        engine::Log::Error("[look] " + Owner().Path() + ": no template '" + templateObject.Path + "'");
        return;
    }
    // The enum values serve as list positions: V1 is 0 and V4 is 3, while the shirt's No is 4.
    bodyTyp = static_cast<int>(bodyType);
    shirtTyp = static_cast<int>(shirtType);
    shortsTyp = static_cast<int>(shortsType);
    BZ_Customize* look = _instance->GetComponent<BZ_Char_Customize>();
    if (!look) look = _instance->GetComponent<BZ_CharCustomizeBP>();
    if (!look) {
        // The placed model stays, and Instance() still returns it.
        engine::Log::Error("[look] " + templateObject.Path + ": the model has no look to customise");
        return;
    }
    look->charCustomize(bodyTyp, shirtTyp, shortsTyp);
}
