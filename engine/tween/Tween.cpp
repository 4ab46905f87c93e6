/*
 * Runs tweens from a pool of slots: a factory claims a slot and fills in the goal, the world's
 * AfterUpdate phase moves it on, and Compact resets it and returns it to the free list. Start
 * values are read in Begin, once the delay has run out, not when the tween is made. A Tween finds
 * its slot by index and generation, so an old handle fails once the slot has been recycled. Ending
 * a tween only clears alive; its index stays in _active until Compact, so callbacks can kill or
 * make tweens while the list is walked.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/World.h"
#include "engine/random/Random.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Curve.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Selects which Slot fields a tween uses. Begin captures the start value for a kind and Apply
// writes the result, so a new kind needs a case in both.
enum Kind {
    FLOAT,
    INT,
    COLOR,
    BLEND_COLOR,
    POSITION,
    LOCAL_POSITION,
    ROTATION,
    LOCAL_ROTATION,
    LOOK_AT,
    SCALE,
    PATH,
    SHAKE_SCALE,
    FADE,
};

// Slots built up front; Create adds one at a time when more tweens than this run at once.
constexpr int PRE_POOLED = 64;

// Shifts c by the change between from and to, without clamping, so what others added to c is kept.
Color Add(Color c, Color from, Color to) {
    return {c.r + to.r - from.r, c.g + to.g - from.g, c.b + to.b - from.b, c.a + to.a - from.a};
}

} // namespace

struct Tween::Slot {
    // Raised by Reset; Get compares it with the handle's copy to tell this use of the slot from
    // earlier ones.
    uint32_t generation = 1;
    bool alive = false;
    // Set once the delay is over and the start value has been captured; from then on delay is no
    // longer looked at.
    bool started = false;
    int kind = FLOAT;
    float duration = 0, delay = 0, waited = 0, elapsed = 0;
    // loops is -1 for endless, otherwise at least 1. loopsDone counts finished passes, and its
    // parity gives the direction of a Yoyo tween.
    int loops = 1, loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    TweenId id;
    GameObject* target = nullptr;
    // False once the target is freed (the world frees objects at the end of a frame): the
    // tween never touches it after that. Copying the object's token allocates nothing.
    std::shared_ptr<const bool> targetAlive;
    std::function<void()> onStart, onUpdate, onComplete;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    Transform* transform = nullptr;
    CanvasGroup* group = nullptr;

    // In these pairs 0 is the start, captured by Begin, and 1 the goal, set by the factory; only
    // LOOK_AT works out its goal q1 in Begin.
    float f0 = 0, f1 = 0;
    int i0 = 0, i1 = 0;
    // cApplied is the colour BLEND_COLOR reached on its last step, from which the next change is
    // measured.
    Color c0, c1, cApplied;
    // v1 is the point to face for LOOK_AT, and v0 the resting scale for SHAKE_SCALE.
    glm::vec3 v0{0}, v1{0}, up{0, 1, 0};
    glm::quat q0{1, 0, 0, 0}, q1{1, 0, 0, 0};

    // path: the points asked for, then the curve walked from the start through them
    std::vector<glm::vec3> waypoints, pathPoints;
    Curve path;
    PathType pathType = PathType::Linear;
    int resolution = 10;

    // shake: the offset moves from shakeFrom to shakeTo during vibration shakeIndex
    float strength = 1, randomness = 90;
    int vibrato = 10;
    bool fadeOut = true;
    // -1 until the first vibration has been chosen.
    int shakeIndex = -1;
    glm::vec3 shakeFrom{0}, shakeTo{0}, shakeDir{0};

    // Makes the slot ready for Create and releases whatever the callbacks captured. Fields left
    // alone here, such as kind, ease, the goals and the shake settings, are set by Create, the
    // factory or Begin before they are used, so a new field must be covered in one of these
    // places.
    void Reset() {
        ++generation;
        alive = started = false;
        waited = elapsed = delay = duration = 0;
        loops = 1;
        loopsDone = 0;
        loopType = LoopType::Restart;
        unscaled = false;
        id = TweenId();
        target = nullptr;
        targetAlive.reset();
        onStart = nullptr;
        onUpdate = nullptr;
        onComplete = nullptr;
        getFloat = nullptr;
        setFloat = nullptr;
        getInt = nullptr;
        setInt = nullptr;
        getColor = nullptr;
        setColor = nullptr;
        transform = nullptr;
        group = nullptr;
        waypoints.clear();
        pathPoints.clear(); // the curve keeps its storage for the next path
        shakeIndex = -1;
    }
};

// ---------------------------------------------------------------- service

bool TweenService::Live(const Slot& s) { return s.alive && !(s.target && !*s.targetAlive); }

TweenService::TweenService(World& world) : _world(world) {
    _slots.reserve(PRE_POOLED * 2);
    _free.reserve(PRE_POOLED * 2);
    _active.reserve(PRE_POOLED * 2);
    for (int i = 0; i < PRE_POOLED; ++i) {
        _slots.push_back(std::make_unique<Slot>());
        _slots.back()->waypoints.reserve(8);
        // One more than the waypoints, for the start position that Begin puts in front.
        _slots.back()->pathPoints.reserve(9);
        // Pushed in descending order, because Create takes from the back: slot 0 is handed out
        // first, then 1.
        _free.push_back(PRE_POOLED - 1 - i);
    }
    _hook = _world.AddPhaseHook(Phase::AfterUpdate, [this] { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    _sweepHook = _world.AddPhaseHook(Phase::EndOfFrame, [this] { SweepFreedTargets(); });
}

// Drops the pointers of tweens whose target has been freed. Otherwise a new object at the same
// address could be taken for the old target by KillTarget.
void TweenService::SweepFreedTargets() {
    for (int index : _active) {
        Slot& s = *_slots[index];
        if (s.target && !*s.targetAlive) TargetGone(s);
    }
}

// Both hooks capture this, so they must go before the service does.
TweenService::~TweenService() {
    _world.RemovePhaseHook(_hook);
    _world.RemovePhaseHook(_sweepHook);
}

TweenService& TweenService::Of(World& world) { return world.EnsureService<TweenService>(); }
TweenService& TweenService::Current() { return Of(World::Current()); }

// Claims a slot and sets what all kinds share; the caller fills in the rest. A destroyed target
// yields an empty handle. The default ease is copied here, so changing it later leaves existing
// tweens as they are. Negative durations become 0, which finishes on the first step after the
// delay.
Tween TweenService::Create(int kind, GameObject* target, float duration) {
    if (target && target->IsDestroyed()) return {};
    if (_free.empty()) {
        // Slots are held by pointer, so a Slot reference in use further up the call stack stays
        // valid when this vector grows.
        _slots.push_back(std::make_unique<Slot>());
        _free.push_back(static_cast<int>(_slots.size()) - 1);
    }
    int index = _free.back();
    _free.pop_back();
    Slot& s = *_slots[index];
    s.alive = true;
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    s.ease = _defaultEase;
    s.target = target;
    if (target) s.targetAlive = target->LifetimeToken();
    _active.push_back(index);
    return Tween(this, index, s.generation);
}

// Gives null for a handle whose tween has ended, even before Compact recycles the slot. A freed
// target is noticed here too and ends the tween on the spot, so callers never receive a slot with
// a dangling target.
Tween::Slot* TweenService::Get(int slot, uint32_t generation) const {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return nullptr;
    Slot* s = _slots[slot].get();
    if (s->generation != generation || !s->alive) return nullptr;
    if (s->target && !*s->targetAlive) {
        TargetGone(*s);
        return nullptr;
    }
    return s;
}

// Moves every tween in the list on by one frame. The first Compact clears what was killed since
// the last step, the second what ended during this one, so those slots are free again at once.
void TweenService::Step(float scaledDt, float unscaledDt) {
    Compact();
    size_t n = _active.size(); // tweens made during this step start with the next one
    for (size_t i = 0; i < n; ++i) {
        Slot& s = *_slots[_active[i]];
        // A callback of an earlier tween in this loop may have killed this one.
        if (!s.alive) continue;
        // A target marked destroyed but not yet freed also ends the tween, without onComplete.
        if (s.target && (!*s.targetAlive || s.target->IsDestroyed())) {
            s.alive = false;
            continue;
        }
        Advance(s, s.unscaled ? unscaledDt : scaledDt);
    }
    Compact();
}

// Takes one tween through delay, start, loops and value. The frame that ends the tween goes
// through Finish and so calls onComplete but not onUpdate.
void TweenService::Advance(Slot& s, float dt) {
    if (!s.started) {
        s.waited += dt;
        if (s.waited < s.delay) return;
        // Time beyond the delay counts towards the tween: with a delay of 0.5 and waited going
        // from 0.4 to 0.65, the tween starts 0.15 in.
        dt = s.waited - s.delay;
        Begin(s);
        if (s.onStart) s.onStart();
        // onStart may have killed or completed the tween.
        if (!s.alive) return;
    }
    // Must come before the loop below, which would never end for an endless tween of zero length.
    // Loops are ignored here.
    if (s.duration <= 0.0f) {
        Finish(s);
        return;
    }
    s.elapsed += dt;
    // A long frame can pass several loops. With duration 1, 3 loops and elapsed at 2.5, two are
    // counted and elapsed falls to 0.5, halfway through the third.
    while (s.elapsed >= s.duration) {
        ++s.loopsDone;
        if (s.loops >= 0 && s.loopsDone >= s.loops) {
            Finish(s);
            return;
        }
        s.elapsed -= s.duration;
    }
    float t = s.elapsed / s.duration;
    bool backwards = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1;
    // The reversal happens before easing, so the way back retraces the same values in the opposite
    // order.
    Apply(s, backwards ? 1.0f - t : t);
    if (s.onUpdate) s.onUpdate();
}

// Captures where the tween starts from. Missing getters give 0 or a default colour.
void TweenService::Begin(Slot& s) {
    // Set before onStart runs, so completing the tween from inside that callback does not begin it
    // a second time.
    s.started = true;
    switch (s.kind) {
    case FLOAT: s.f0 = s.getFloat ? s.getFloat() : 0.0f; break;
    case INT: s.i0 = s.getInt ? s.getInt() : 0; break;
    case COLOR:
    case BLEND_COLOR: s.c0 = s.cApplied = s.getColor ? s.getColor() : Color(); break;
    case POSITION: s.v0 = s.transform->Position(); break;
    case LOCAL_POSITION: s.v0 = s.transform->LocalPosition(); break;
    case ROTATION: s.q0 = s.transform->Rotation(); break;
    case LOCAL_ROTATION: s.q0 = s.transform->LocalRotation(); break;
    case LOOK_AT: {
        s.q0 = s.q1 = s.transform->Rotation();
        // Measured once, from the position at the start; later movement of the object does not
        // change the goal. When the point is practically at the object there is no direction, and
        // q1 stays equal to q0, so the rotation holds.
        glm::vec3 dir = s.v1 - s.transform->Position();
        if (glm::length(dir) > 1e-6f) s.q1 = Transform::LookRotation(dir, s.up);
        break;
    }
    case SCALE:
    case SHAKE_SCALE: s.v0 = s.transform->LocalScale(); break;
    case FADE: s.f0 = s.group->Alpha; break;
    case PATH: {
        s.pathPoints.clear();
        s.pathPoints.push_back(s.transform->Position());
        s.pathPoints.insert(s.pathPoints.end(), s.waypoints.begin(), s.waypoints.end());
        const bool curved = s.pathType == PathType::CatmullRom;
        // Straight segments are measured exactly by one sample each, so resolution matters only
        // for curved paths.
        s.path.Build(s.pathPoints, curved, curved ? s.resolution : 1);
        break;
    }
    }
}

// Writes the value for progress t, where 1 is the goal. Shakes are handled first and ignore the
// ease; the other kinds blend start and goal by the eased progress, which may leave 0..1 with the
// back and elastic curves.
void TweenService::Apply(Slot& s, float t) {
    if (s.kind == SHAKE_SCALE) {
        // Puts back the exact resting scale, with no offset left over.
        if (t >= 1.0f || s.vibrato <= 0) {
            s.transform->SetLocalScale(s.v0);
            return;
        }
        float pos = t * static_cast<float>(s.vibrato);
        // t just below 1 can round up to vibrato when multiplied, hence the cap. For example, t =
        // 0.35 with 10 vibrations gives pos 3.5: vibration 3, halfway through.
        int index = std::min(static_cast<int>(pos), s.vibrato - 1);
        // Steps through skipped vibrations as well when a frame spans several. Each starts from
        // the offset the previous one aimed at, which keeps the motion continuous.
        while (s.shakeIndex < index) {
            ++s.shakeIndex;
            s.shakeFrom = s.shakeTo;
            // With a vibrato of 1 the first vibration is also the last, so the scale does not
            // move.
            if (s.shakeIndex == s.vibrato - 1) {
                s.shakeTo = glm::vec3(0); // the last vibration settles back
                continue;
            }
            if (s.shakeIndex == 0) {
                s.shakeDir = Random::OnUnitSphere();
            } else {
                // Swings to the opposite side, turned by up to randomness degrees about a random
                // axis at right angles to it. If the random vector is almost parallel, the cross
                // product has no usable direction and the swing goes straight back.
                glm::vec3 back = -s.shakeDir;
                glm::vec3 axis = glm::cross(back, Random::OnUnitSphere());
                if (glm::length(axis) > 1e-4f) {
                    float angle = glm::radians(Random::Range(-s.randomness, s.randomness));
                    back = glm::angleAxis(angle, glm::normalize(axis)) * back;
                }
                s.shakeDir = glm::normalize(back);
            }
            // With fadeOut the swings shrink evenly: vibration 3 of 10 reaches 0.7 of strength.
            float amplitude =
                s.fadeOut ? 1.0f - static_cast<float>(s.shakeIndex) / static_cast<float>(s.vibrato) : 1.0f;
            s.shakeTo = s.shakeDir * s.strength * amplitude;
        }
        float local = pos - static_cast<float>(index);
        s.transform->SetLocalScale(s.v0 + s.shakeFrom + (s.shakeTo - s.shakeFrom) * local);
        return;
    }

    float e = EaseValue(s.ease, t);
    switch (s.kind) {
    case FLOAT:
        if (s.setFloat) s.setFloat(s.f0 + (s.f1 - s.f0) * e);
        break;
    case INT:
        // Rounds to the nearest whole number instead of cutting off: from 0 to 10 at e = 0.26
        // gives 2.6, so 3.
        if (s.setInt) s.setInt(static_cast<int>(std::lround(s.i0 + (s.i1 - s.i0) * static_cast<double>(e))));
        break;
    case COLOR:
        if (s.setColor) s.setColor(Color::Lerp(s.c0, s.c1, e));
        break;
    case BLEND_COLOR: {
        Color next = Color::Lerp(s.c0, s.c1, e);
        // Adds only the change since the last step to the current colour, so several blendable
        // tweens on one colour add up. Going from 0.2 to 0.6, a channel at e = 0.5 has moved by
        // 0.2 in all, whatever else changed it meanwhile.
        if (s.setColor && s.getColor) s.setColor(Add(s.getColor(), s.cApplied, next));
        s.cApplied = next;
        break;
    }
    case POSITION: s.transform->SetPosition(s.v0 + (s.v1 - s.v0) * e); break;
    case LOCAL_POSITION: s.transform->SetLocalPosition(s.v0 + (s.v1 - s.v0) * e); break;
    case ROTATION:
    case LOCAL_ROTATION:
    case LOOK_AT: {
        glm::quat to = glm::dot(s.q0, s.q1) < 0.0f ? -s.q1 : s.q1; // the shortest way round
        glm::quat q = glm::normalize(glm::slerp(s.q0, to, e));
        if (s.kind == LOCAL_ROTATION) s.transform->SetLocalRotation(q);
        else s.transform->SetRotation(q);
        break;
    }
    case SCALE: s.transform->SetLocalScale(s.v0 + (s.v1 - s.v0) * e); break;
    case FADE: s.group->Alpha = s.f0 + (s.f1 - s.f0) * e; break;
    case PATH: {
        // Without waypoints the path is just the start position, and the object is left where it
        // is.
        if (s.path.PointCount() < 2) break;
        // Overshooting eases are held at the ends, as the curve is defined only for fractions from
        // 0 to 1.
        s.transform->SetPosition(s.path.PointAt(s.path.UAtFraction(std::clamp(e, 0.0f, 1.0f))));
        break;
    }
    }
}

// Writes the final value and ends the tween. A Yoyo with an even number of loops finishes back at
// its start; an endless one that is completed by hand lands on the goal.
void TweenService::Finish(Slot& s) {
    bool atStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    Apply(s, atStart ? 0.0f : 1.0f);
    s.alive = false; // before the callback, which may kill or start tweens
    // The slot is not reused before Compact, so this function object outlives its own call even if
    // it starts new tweens.
    if (s.onComplete) s.onComplete();
}

// Without complete, the value stays where it is and no callback runs. With complete, the tween
// jumps to its final value, unless its target is gone or destroyed, in which case it just ends.
void TweenService::Stop(Slot& s, bool complete) {
    if (!s.alive) return;
    if (!complete) {
        s.alive = false;
        return;
    }
    if (s.target && (!*s.targetAlive || s.target->IsDestroyed())) {
        TargetGone(s);
        return;
    }
    // A tween still in its delay has no start value yet, and Finish may need it. It also gets its
    // onStart before its onComplete.
    if (!s.started) {
        Begin(s);
        if (s.onStart) s.onStart();
        if (!s.alive) return;
    }
    Finish(s);
}

// Recycles ended slots while keeping the order of the rest, so tweens advance in the order they
// were made. Called only from Step, outside the loop, because it shifts the indices in _active.
void TweenService::Compact() {
    std::erase_if(_active, [this](int index) {
        Slot& s = *_slots[index];
        if (s.alive) return false;
        s.Reset();
        _free.push_back(index);
        return true;
    });
}

// Counts through Live, since ended tweens remain in the list until Compact. Tweens still waiting
// out their delay are included.
int TweenService::ActiveCount() const {
    int n = 0;
    for (int index : _active) n += Live(*_slots[index]) ? 1 : 0;
    return n;
}

// Stops the tweens pred accepts and returns how many. The count is taken first, so tweens started
// by completion callbacks are spared even if they match.
template <class Pred> int TweenService::StopWhere(bool complete, Pred pred) {
    int n = 0;
    size_t count = _active.size(); // completion callbacks may start new tweens
    for (size_t i = 0; i < count; ++i) {
        Slot& s = *_slots[_active[i]];
        if (!s.alive || !pred(s)) continue;
        Stop(s, complete);
        ++n;
    }
    return n;
}

int TweenService::Kill(const TweenId& id, bool complete) {
    // Tweens that were given no id hold a default one, so an empty id must not be compared with
    // theirs.
    if (id.Empty()) return 0;
    return StopWhere(complete, [&](const Slot& s) { return s.id == id; });
}

int TweenService::KillAll(bool complete) {
    return StopWhere(complete, [](const Slot&) { return true; });
}

int TweenService::KillTarget(const GameObject* target, bool complete) {
    return StopWhere(complete, [&](const Slot& s) { return s.target == target; });
}
bool TweenService::IsTweening(const TweenId& id) const {
    if (id.Empty()) return false;
    for (int index : _active)
        if (Live(*_slots[index]) && _slots[index]->id == id) return true;
    return false;
}

// Ends the tween without callbacks and forgets everything that pointed into the target. Const
// because Get calls it on lookup; it changes only the slot.
void TweenService::TargetGone(Slot& s) const {
    s.alive = false;
    s.target = nullptr;
    s.targetAlive.reset();
    s.transform = nullptr;
    s.group = nullptr;
}

// ---------------------------------------------------------------- factories

namespace {
TweenService& ServiceFor(Transform& t) { return TweenService::Of(t.Owner().GetWorld()); }
} // namespace

// Looked up anew for each call, so a handle can be kept after its tween has ended.
Tween::Slot* Tween::Get() const { return _service ? _service->Get(_slot, _generation) : nullptr; }

template <class Fill>
Tween Tween::Make(TweenService& service, int kind, GameObject* target, float duration, Fill&& fill) {
    Tween tw = service.Create(kind, target, duration);
    // Create may have refused a destroyed target, leaving nothing to fill.
    if (Slot* s = tw.Get()) fill(*s);
    return tw;
}

// Makes the owner of the transform the target, so the tween ends with that object, and uses the
// service of the object's own world.
template <class Fill> Tween Tween::Make(Transform& t, int kind, float duration, Fill&& fill) {
    return Make(ServiceFor(t), kind, &t.Owner(), duration, [&](Slot& s) {
        s.transform = &t;
        fill(s);
    });
}

// Value tweens have no target: they run in the current world until they finish or are killed,
// unless SetTarget ties them to an object. The getter is first called when the delay is over.
Tween Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Make(TweenService::Current(), FLOAT, nullptr, duration, [&](Slot& s) {
        s.getFloat = std::move(getter);
        s.setFloat = std::move(setter);
        s.f1 = to;
    });
}

Tween Tween::Int(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
    return Make(TweenService::Current(), INT, nullptr, duration, [&](Slot& s) {
        s.getInt = std::move(getter);
        s.setInt = std::move(setter);
        s.i1 = to;
    });
}

Tween Tween::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Make(TweenService::Current(), COLOR, nullptr, duration, [&](Slot& s) {
        s.getColor = std::move(getter);
        s.setColor = std::move(setter);
        s.c1 = to;
    });
}

Tween Tween::BlendableColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                              float duration) {
    return Make(TweenService::Current(), BLEND_COLOR, nullptr, duration, [&](Slot& s) {
        s.getColor = std::move(getter);
        s.setColor = std::move(setter);
        s.c1 = to;
    });
}

Tween Tween::Move(Transform& t, glm::vec3 to, float duration) {
    return Make(t, POSITION, duration, [&](Slot& s) { s.v1 = to; });
}

Tween Tween::LocalMove(Transform& t, glm::vec3 to, float duration) {
    return Make(t, LOCAL_POSITION, duration, [&](Slot& s) { s.v1 = to; });
}

// The angles become a single rotation reached the shortest way: from no rotation, 270 degrees
// about one axis turns 90 degrees backwards, and 360 does not turn at all.
Tween Tween::Rotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return Make(t, ROTATION, duration, [&](Slot& s) { s.q1 = Transform::Euler(eulerDegrees); });
}

Tween Tween::LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return Make(t, LOCAL_ROTATION, duration, [&](Slot& s) { s.q1 = Transform::Euler(eulerDegrees); });
}

Tween Tween::LookAt(Transform& t, glm::vec3 point, float duration, glm::vec3 up) {
    return Make(t, LOOK_AT, duration, [&](Slot& s) {
        s.v1 = point;
        s.up = up;
    });
}

Tween Tween::Scale(Transform& t, glm::vec3 to, float duration) {
    return Make(t, SCALE, duration, [&](Slot& s) { s.v1 = to; });
}

Tween Tween::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

// Copies the points, so the span need only last for this call. The position at the start is added
// in front later, so it should not be among them.
Tween Tween::Path(Transform& t, std::span<const glm::vec3> points, float duration, PathType type, int resolution) {
    return Make(t, PATH, duration, [&](Slot& s) {
        s.waypoints.assign(points.begin(), points.end());
        s.pathType = type;
        s.resolution = std::max(1, resolution);
    });
}

Tween Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Make(t, SHAKE_SCALE, duration, [&](Slot& s) {
        s.strength = strength;
        // Apply divides by this when fading out.
        s.vibrato = std::max(1, vibrato);
        s.randomness = randomness;
        s.fadeOut = fadeOut;
        s.ease = Ease::Linear;
        // Reset leaves the offsets alone, so a reused slot could otherwise start from those of a
        // shake killed halfway.
        s.shakeFrom = s.shakeTo = glm::vec3(0);
    });
}

Tween Tween::Fade(CanvasGroup& group, float to, float duration) {
    return Make(TweenService::Of(group.GetWorld()), FADE, &group.Owner(), duration, [&](Slot& s) {
        s.group = &group;
        s.f1 = to;
    });
}

// ---------------------------------------------------------------- control

int Tween::Kill(const TweenId& id, bool complete) { return TweenService::Current().Kill(id, complete); }
int Tween::KillAll(bool complete) { return TweenService::Current().KillAll(complete); }
// Asks the target's own world, which need not be the current one.
int Tween::KillTarget(const GameObject& target, bool complete) {
    return TweenService::Of(target.GetWorld()).KillTarget(&target, complete);
}
bool Tween::IsTweening(const TweenId& id) { return TweenService::Current().IsTweening(id); }
int Tween::ActiveCount() { return TweenService::Current().ActiveCount(); }
Ease Tween::DefaultEase() { return TweenService::Current().DefaultEase(); }
void Tween::SetDefaultEase(Ease ease) { TweenService::Current().SetDefaultEase(ease); }

// Has an effect only until the tween has started.
Tween& Tween::SetDelay(float seconds) {
    if (Slot* s = Get()) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = Get()) s->ease = ease;
    return *this;
}

// A negative count means endless, and 0 is raised to 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Slot* s = Get()) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (Slot* s = Get()) s->id = std::move(id);
    return *this;
}

// Applies to the delay as well, since both are counted with the same time step.
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (Slot* s = Get()) s->unscaled = unscaled;
    return *this;
}

// Changes whose lifetime the tween follows and what KillTarget matches, not what it animates. Null
// removes the tie; an object already destroyed ends the tween at once.
Tween& Tween::SetTarget(GameObject* target) {
    if (Slot* s = Get()) {
        if (target && target->IsDestroyed()) {
            s->alive = false;
            return *this;
        }
        s->target = target;
        s->targetAlive = target ? target->LifetimeToken() : nullptr;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (Slot* s = Get()) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Slot* s = Get()) s->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Slot* s = Get()) s->onComplete = std::move(fn);
    return *this;
}

// True during the delay too; false as soon as the tween has ended or its target was freed.
bool Tween::IsActive() const { return Get() != nullptr; }

void Tween::Stop(bool complete) {
    if (Slot* s = Get()) _service->Stop(*s, complete);
}

} // namespace engine
