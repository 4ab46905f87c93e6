#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class CrowdInstance;
}

// Plays one crowd clip when content asks for it (a clip event, a button).
class GPUPlayAnimation : public engine::Component {
public:
    static constexpr float TRANSITION = 0.5f;

    // The instance to animate; the one on this object when unset.
    engine::CrowdInstance* Instance = nullptr;
    std::string Animation;

    void Play();
};
