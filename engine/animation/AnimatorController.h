#pragma once
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

struct AnimatorState {
    std::string Name;
    std::string ClipPath;
    std::shared_ptr<AnimationClip> Clip; // null when the clip could not be loaded
    float Speed = 1.0f;
};

// A move from one state (or from any, From == -1) to another. It fires when its trigger is
// set (if it has one) and the source state has reached ExitTime (if it has one, as a
// fraction of the clip; above 1 counts loops).
struct AnimatorTransition {
    int From = -1;
    int To = 0;
    std::string Trigger;
    int TriggerIndex = -1; // into AnimatorController::Triggers
    float ExitTime = -1.0f;
    float Duration = 0.0f; // fraction of the source state's length
};

struct AnimatorLayer {
    std::string Name;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    int DefaultState = 0;
    float Weight = 1.0f;
    // Parts this layer drives over the layers below; empty means every part.
    std::vector<std::string> Parts;

    int FindState(std::string_view name) const;
};

// States, triggers and transitions of an Animator: content/Animators/NAME.json.
//   {"layers": [{"name": "Base", "default": "Idle",
//                "states": [{"name": "Idle", "clip": "Clips/Zombie/Idle", "speed": 1}],
//                "transitions": [{"from": "Idle", "to": "Walk", "trigger": "Walk", "duration": 0.2},
//                                {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.1},
//                                {"from": "Any", "to": "Die", "trigger": "Die"}]}]}
// A file without "layers" is one layer written at the top level.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorLayer> Layers;
    // Every trigger name used by a transition, in first-use order.
    std::vector<std::string> Triggers;

    int FindTrigger(std::string_view name) const;

    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<AnimatorController> Get(std::string_view path);
};

} // namespace engine
