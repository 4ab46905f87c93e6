#pragma once
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

// Marks the object that routes pointer input to the UI. The first enabled one is
// current.
class EventSystem : public Component {
public:
    static EventSystem* Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static std::vector<EventSystem*>& Enabled();
};

} // namespace engine
