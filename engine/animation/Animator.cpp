/*
 * Turns the states of a controller into part matrices for a model. Bind resolves clip tracks,
 * layer masks and buffers for one pairing of controller and model, and the rest indexes into those
 * tables. Evaluate first advances the state times, fades and transitions of the layers, then
 * samples them bottom to top into one pose and copies the result to the renderer. AnimatorSystem
 * runs it for the registered animators after the updates and fires the collected clip events last.
 * Triggers belong to the animator, not to a layer, so the first layer that uses one clears it for
 * those above.
 */
#include "engine/animation/Animator.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/model/ModelRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

DM_REGISTER(Animator) {
    RegisterComponent<Animator>("Animator").Field("Controller", &Animator::Controller).Field("Speed", &Animator::Speed);
}

namespace {
// The name getters return references, so the empty result has to be an object that outlives the
// call.
const std::string EMPTY;
}

void Animator::OnCreate() {
    if (!Controller.Empty()) {
        auto c = AnimatorController::Get(Controller.Path);
        if (!c) Log::Error("[animation] " + Owner().Path() + ": no animator controller '" + Controller.Path + "'");
        else SetController(std::move(c));
    }
}

// SetController may have run before the renderer had a model, so an animator that is still unbound
// tries again here.
void Animator::OnEnable() {
    if (!_registered) {
        GetWorld().EnsureService<AnimatorSystem>().Add(this);
        _registered = true;
    }
    if (!_model) Bind();
}

// OnDestroy calls this too; the flag makes the second call do nothing and keeps the animator in
// the system's list at most once.
void Animator::OnDisable() {
    if (_registered) {
        if (auto* s = GetWorld().GetService<AnimatorSystem>()) s->Remove(this);
        _registered = false;
    }
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    if (_controller) Controller.Path = _controller->Path;
    // Emptying the layers makes Bind start from the default states. Otherwise a new controller
    // with the same number of layers would inherit state indices that belong to the old one.
    _model.reset();
    _layers.clear();
    Bind();
}

// Rebuilds everything that depends on the part count or part order. Returns false, leaving the
// tables as they were, while the controller or the model is absent.
bool Animator::Bind() {
    _renderer = Owner().GetComponent<ModelRenderer>();
    std::shared_ptr<const Model> model = _renderer ? _renderer->ModelAsset() : nullptr;
    if (!_controller || !model) return false;
    // A changed model under the same controller keeps the running states, times and set triggers;
    // only the tables below are rebuilt.
    const bool keepStates = _layers.size() == _controller->Layers.size();
    _model = std::move(model);
    const size_t parts = _model->Parts.size();

    if (!keepStates) {
        _layers.assign(_controller->Layers.size(), LayerRun{});
        for (size_t l = 0; l < _layers.size(); ++l) _layers[l].State = _controller->Layers[l].DefaultState;
        _triggers.assign(_controller->Triggers.size(), 0);
    }
    _tracks.clear();
    _trackBase.clear();
    _layerMask.assign(_controller->Layers.size() * parts, 1);
    for (size_t l = 0; l < _controller->Layers.size(); ++l) {
        const AnimatorLayer& layer = _controller->Layers[l];
        // Each state takes one entry per part. With 10 parts, a first layer of 3 states fills 30
        // entries, so layer 1 starts at 30 and its state 2 at 30 + 2 * 10 = 50.
        _trackBase.push_back(_tracks.size());
        for (const AnimatorState& s : layer.States) {
            if (s.Clip) {
                auto t = s.Clip->BindTracks(*_model);
                _tracks.insert(_tracks.end(), t.begin(), t.end());
            } else {
                // A state without a clip still fills its slots, or the offsets of the states after
                // it would shift.
                _tracks.insert(_tracks.end(), parts, -1);
            }
        }
        if (!layer.Parts.empty()) {
            for (size_t p = 0; p < parts; ++p) {
                bool in = false;
                for (const std::string& name : layer.Parts) {
                    // A name the model lacks gives a negative index and adds no part. If none of
                    // the names match, the layer moves nothing.
                    int root = _model->FindPart(name);
                    in = in || (root >= 0 && _model->IsBelow(static_cast<int>(p), root));
                }
                _layerMask[l * parts + p] = in ? 1 : 0;
            }
        }
    }
    _pose.assign(parts, PartPose{});
    _scratchA.assign(parts, PartPose{});
    _scratchB.assign(parts, PartPose{});
    _local.assign(parts, glm::mat4(1.0f));
    _model->RestPose(_modelSpace);
    return true;
}

// Accepts any index and answers null when it is out of range, so callers can pass a Next of -1
// without testing it first.
const AnimatorState* Animator::StateOf(int layer, int state) const {
    if (!_controller || layer < 0 || static_cast<size_t>(layer) >= _controller->Layers.size()) return nullptr;
    const auto& states = _controller->Layers[static_cast<size_t>(layer)].States;
    return state >= 0 && static_cast<size_t>(state) < states.size() ? &states[static_cast<size_t>(state)] : nullptr;
}

// A state without a clip counts as one second long, which gives exit times and fades a length to
// scale by.
float Animator::StateLength(int layer, int state) const {
    const AnimatorState* s = StateOf(layer, state);
    return s && s->Clip ? s->Clip->Length : 1.0f;
}

int Animator::FindState(std::string_view state, int layer) const {
    // _layers is filled only by a successful Bind and emptied by SetController, so passing this
    // check also means that _controller is set.
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return -1;
    int idx = _controller->Layers[static_cast<size_t>(layer)].FindState(state);
    if (idx < 0) Log::Warning("[animation] " + Owner().Path() + ": no state '" + std::string(state) + "'");
    return idx;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int idx = FindState(state, layer);
    if (idx < 0) return;
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    // Playing a state drops a running fade, even when the call then keeps the current state and
    // its time.
    run.Next = -1;
    if (normalizedTime < 0.0f && run.State == idx) return;
    run.State = idx;
    run.Time = std::max(normalizedTime, 0.0f) * StateLength(layer, idx);
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer, float normalizedTime) {
    int idx = FindState(state, layer);
    if (idx < 0) return;
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    // Asking again for the state already being faded to, or already playing with no fade, must not
    // restart it; callers can repeat the request every frame.
    if (idx == run.Next || (idx == run.State && run.Next < 0)) return;
    // The fraction is of the state being left: 0.25 of a 2 second clip fades for 0.5 seconds.
    float seconds = normalizedTransitionDuration * StateLength(layer, run.State);
    if (seconds <= 0.0f) {
        Play(state, layer, std::max(normalizedTime, 0.0f));
        return;
    }
    StartFade(layer, idx, seconds, std::max(normalizedTime, 0.0f));
}

// Seconds must be above zero, because TransitionProgress divides by it; both callers handle a zero
// duration themselves. The current state keeps its time and goes on playing under the fade.
void Animator::StartFade(int layer, int state, float seconds, float normalizedTime) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    // A fade that interrupts another lands the first one before it starts.
    if (run.Next >= 0) {
        run.State = run.Next;
        run.Time = run.NextTime;
    }
    run.Next = state;
    run.NextTime = normalizedTime * StateLength(layer, state);
    run.FadeElapsed = 0.0f;
    run.FadeDuration = seconds;
}

void Animator::SetTrigger(std::string_view name) {
    int i = _controller ? _controller->FindTrigger(name) : -1;
    // The flags get their size in Bind, so a trigger set before the first bind is dropped.
    if (i >= 0 && static_cast<size_t>(i) < _triggers.size()) _triggers[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = _controller ? _controller->FindTrigger(name) : -1;
    if (i >= 0 && static_cast<size_t>(i) < _triggers.size()) _triggers[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = _controller ? _controller->FindTrigger(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < _triggers.size() && _triggers[static_cast<size_t>(i)];
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return EMPTY;
    const AnimatorState* s = StateOf(layer, _layers[static_cast<size_t>(layer)].State);
    return s ? s->Name : EMPTY;
}

const std::string& Animator::NextStateName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return EMPTY;
    const AnimatorState* s = StateOf(layer, _layers[static_cast<size_t>(layer)].Next);
    return s ? s->Name : EMPTY;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    // A negative layer converts to a huge size_t and fails the range check.
    return !_layers.empty() && static_cast<size_t>(layer) < _layers.size() && CurrentStateName(layer) == state;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return 0.0f;
    const LayerRun& run = _layers[static_cast<size_t>(layer)];
    return run.Time / StateLength(layer, run.State);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < _layers.size() && _layers[static_cast<size_t>(layer)].Next >= 0;
}

float Animator::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const LayerRun& run = _layers[static_cast<size_t>(layer)];
    return std::clamp(run.FadeElapsed / run.FadeDuration, 0.0f, 1.0f);
}

// Starts at most one transition per call, the first in list order whose conditions all hold, so
// the order in the controller sets the priority.
void Animator::RunTransitions(int layer) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    if (run.Next >= 0) return; // a fade runs to its end before the next transition
    for (const AnimatorTransition& t : _controller->Layers[static_cast<size_t>(layer)].Transitions) {
        // A transition from any state is skipped when its target is already playing, or it would
        // keep restarting that state.
        if (t.From >= 0 ? t.From != run.State : t.To == run.State) continue;
        if (t.TriggerIndex >= 0 && !_triggers[static_cast<size_t>(t.TriggerIndex)]) continue;
        if (t.ExitTime >= 0.0f && NormalizedTime(layer) < t.ExitTime) continue;
        // Cleared only once every condition has passed, so a trigger set early stays set until the
        // exit time is reached.
        if (t.TriggerIndex >= 0) _triggers[static_cast<size_t>(t.TriggerIndex)] = 0;
        float seconds = t.Duration * StateLength(layer, run.State);
        if (seconds > 0.0f) {
            StartFade(layer, t.To, seconds, 0.0f);
        } else {
            run.State = t.To;
            run.Time = 0.0f;
        }
        return;
    }
}

void Animator::SampleState(int layer, int state, float time, PartPose* out) const {
    const size_t parts = _pose.size();
    const AnimatorState* s = StateOf(layer, state);
    if (!s || !s->Clip) {
        std::fill(out, out + parts, PartPose{});
        return;
    }
    // Start of this state's run of part entries in the flattened table laid out by Bind.
    const int* tracks = _tracks.data() + _trackBase[static_cast<size_t>(layer)] + static_cast<size_t>(state) * parts;
    // Times are wrapped only for sampling. The stored time keeps growing, so an exit time of 2 can
    // wait for the second loop to end.
    float t = s->Clip->WrapTime(time);
    for (size_t p = 0; p < parts; ++p) s->Clip->Sample(tracks[p], t, out[p]);
}

void Animator::Evaluate(float dt, ClipEventQueue* events) {
    if (!_controller) return;
    // Track indices and buffer sizes belong to one model, so a swapped model needs a new bind
    // before they are used.
    if (!_renderer || _renderer->ModelAsset() != _model) {
        if (!Bind()) return;
    }
    dt *= Speed;
    for (size_t l = 0; l < _layers.size(); ++l) {
        LayerRun& run = _layers[l];
        const int layer = static_cast<int>(l);
        if (const AnimatorState* s = StateOf(layer, run.State)) {
            const float from = run.Time;
            run.Time += dt * s->Speed;
            // During a fade only the incoming state reports events, so the clip being left does
            // not act once it is on its way out.
            if (events && run.Next < 0) events->Collect(Owner(), s->Clip, from, run.Time);
        }
        if (run.Next >= 0) {
            if (const AnimatorState* s = StateOf(layer, run.Next)) {
                const float from = run.NextTime;
                run.NextTime += dt * s->Speed;
                if (events) events->Collect(Owner(), s->Clip, from, run.NextTime);
            }
            // Fades run on the animator's Speed but not on the state's own: at Speed 2 a 0.5
            // second fade takes 0.25 seconds of game time.
            run.FadeElapsed += dt;
            if (run.FadeElapsed >= run.FadeDuration) {
                run.State = run.Next;
                // The incoming state carries on from the time it reached during the fade; starting
                // it at 0 would make the pose jump.
                run.Time = run.NextTime;
                run.Next = -1;
            }
        }
        // Runs after a finished fade has landed, so the next transition can start in the same
        // frame. A fade started here is sampled at progress 0, which still shows the old state.
        RunTransitions(layer);
    }

    const size_t parts = _pose.size();
    for (size_t l = 0; l < _layers.size(); ++l) {
        const LayerRun& run = _layers[l];
        const int layer = static_cast<int>(l);
        // The bottom layer writes straight into the final pose; the others go to scratch and are
        // blended over it.
        PartPose* dst = l == 0 ? _pose.data() : _scratchA.data();
        SampleState(layer, run.State, run.Time, dst);
        if (run.Next >= 0) {
            SampleState(layer, run.Next, run.NextTime, _scratchB.data());
            float a = TransitionProgress(layer);
            for (size_t p = 0; p < parts; ++p) dst[p] = PartPose::Lerp(dst[p], _scratchB[p], a);
        }
        // The bottom layer has nothing beneath it, so its weight and part list have no effect.
        if (l == 0) continue;
        // A weight of 0.25 moves a masked part a quarter of the way from the pose built so far to
        // this layer's pose.
        const float w = std::clamp(_controller->Layers[l].Weight, 0.0f, 1.0f);
        const uint8_t* mask = _layerMask.data() + l * parts;
        for (size_t p = 0; p < parts; ++p)
            if (mask[p]) _pose[p] = PartPose::Lerp(_pose[p], _scratchA[p], w);
    }
    ComposePose(*_model, _pose.data(), _local.data(), _modelSpace.data());
    if (_renderer) {
        auto& out = _renderer->MutablePartMatrices();
        // Matrices are copied only when the counts agree, which keeps the copy inside the
        // renderer's array.
        if (out.size() == _modelSpace.size()) std::copy(_modelSpace.begin(), _modelSpace.end(), out.begin());
    }
}

AnimatorSystem::AnimatorSystem(World& world) {
    _animators.reserve(64);
    // The hook captures this, so the system must stay at its address for as long as the world runs
    // the phase.
    world.AddPhaseHook(Phase::AfterUpdate, [this] { EvaluateAll(Time::DeltaTime()); });
}

void AnimatorSystem::Add(Animator* animator) { _animators.push_back(animator); }

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it != _animators.end()) _animators.erase(it);
}

void AnimatorSystem::EvaluateAll(float dt) {
    for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->Evaluate(dt, &_events);
    // Fired after the loop because a call that enables or disables an animator changes the list
    // being walked.
    _events.Fire();
}

} // namespace engine
