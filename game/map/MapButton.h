#pragma once
#include "engine/core/Callbacks.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ScriptHooks.h"

// A button of the map screens: click listeners and an interactable flag. Stands where an
// interface button will sit once the screens have widgets.
class MapButton : public engine::Component, public engine::IPressable {
public:
    bool Interactable = true;
    engine::Callbacks<> OnClick;
    engine::CallList Calls; // content's listeners, after the code's

    // Refused while not interactable, disabled or hidden.
    bool Press() override;
    void Click() { Press(); }
};
