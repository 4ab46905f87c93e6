#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Model;
class ModelRenderer;
class World;

// Plays the states of an AnimatorController on the model of the ModelRenderer on the same
// object. The pose is computed once per frame after the updates (so late updates see it) by
// the world's AnimatorSystem; nothing is allocated once the animator is bound.
class Animator : public Component {
public:
    AssetPath Controller; // "Animators/Zombie"
    float Speed = 1.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    void SetController(std::shared_ptr<AnimatorController> controller);
    const AnimatorController* GetController() const { return _controller.get(); }
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Starts the state at once. A negative time keeps the current time when the state is
    // already playing (and starts others at 0).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Fades from the current state to the new one over a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = 0,
                   float normalizedTime = 0.0f);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // "" when the layer does not exist or there is no controller.
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state over its clip length; 1.5 is half-way through the second loop.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // 0..1 through the current cross-fade, 0 when none.
    float TransitionProgress(int layer = 0) const;
    const std::string& NextStateName(int layer = 0) const;

    // Advances states by dt (times Speed) and computes the pose; the events of the clips
    // heading in (not those fading out) go to events. Called by AnimatorSystem.
    void Evaluate(float dt, ClipEventQueue* events = nullptr);
    // Part frames relative to their parents, and in model space; one per part.
    const std::vector<glm::mat4>& LocalPose() const { return _local; }
    const std::vector<glm::mat4>& ModelPose() const { return _modelSpace; }
    const Model* BoundModel() const { return _model.get(); }

private:
    struct LayerRun {
        int State = -1;
        float Time = 0.0f; // seconds in State, not wrapped
        int Next = -1;
        float NextTime = 0.0f;
        float FadeElapsed = 0.0f;
        float FadeDuration = 0.0f;
    };
    bool Bind();
    const AnimatorState* StateOf(int layer, int state) const;
    float StateLength(int layer, int state) const;
    // The index of a state in a layer, or -1: quietly for a layer out of range, with a warning
    // for a state the layer does not have.
    int FindState(std::string_view state, int layer) const;
    void StartFade(int layer, int state, float seconds, float normalizedTime);
    void RunTransitions(int layer);
    void SampleState(int layer, int state, float time, PartPose* out) const;

    std::shared_ptr<AnimatorController> _controller;
    std::shared_ptr<const Model> _model;
    ModelRenderer* _renderer = nullptr;
    std::vector<LayerRun> _layers;
    std::vector<uint8_t> _triggers;
    // Per layer and state, the clip track of each part (-1 for none), flattened.
    std::vector<int> _tracks;
    std::vector<size_t> _trackBase;  // start in _tracks of (layer, state 0)
    std::vector<uint8_t> _layerMask; // layer * parts + part
    std::vector<PartPose> _pose, _scratchA, _scratchB;
    std::vector<glm::mat4> _local, _modelSpace;
    bool _registered = false;
};

// The world's list of enabled animators and the hook that evaluates them each frame.
class AnimatorSystem {
public:
    explicit AnimatorSystem(World& world);
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void EvaluateAll(float dt);
    size_t Count() const { return _animators.size(); }

private:
    std::vector<Animator*> _animators;
    ClipEventQueue _events;
};

} // namespace engine
