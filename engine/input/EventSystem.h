#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

// Marks the object that routes pointer input to the interface. The first enabled one is
// current; without one, fingers reach no widget.
class EventSystem : public Component {
public:
    static EventSystem* Current();
    // Whether a finger at this screen point lands on the interface (then the 3D touch
    // selection leaves it alone). The interface layer sets the probe.
    static bool PointerOverUi(glm::vec2 screen);
    static void SetUiProbe(bool (*probe)(void*, glm::vec2), void* context);
    static void ClearUiProbe(void* context);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static std::vector<EventSystem*>& Enabled();
    static inline bool (*_probe)(void*, glm::vec2) = nullptr;
    static inline void* _probeContext = nullptr;
};

} // namespace engine
