#pragma once
#include "engine/core/Color.h"
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CanvasGroup;
class GameObject;
class Transform;
class TweenService;
class World;

enum class LoopType {
    Restart, // every loop starts again from the start value
    Yoyo,    // odd loops play backwards
};

enum class PathType { Linear, CatmullRom };

// What a tween is found by when killing: a name, a number or an object's address.
class TweenId {
public:
    TweenId() = default;
    TweenId(const char* text) : _kind(Kind::Text), _text(text) {}
    TweenId(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}
    TweenId(std::string_view text) : _kind(Kind::Text), _text(text) {}
    template <std::integral I> TweenId(I number) : _kind(Kind::Number), _number(static_cast<int64_t>(number)) {}
    TweenId(const void* object)
        : _kind(object ? Kind::Object : Kind::None), _number(static_cast<int64_t>(reinterpret_cast<intptr_t>(object))) {
    }

    bool Empty() const { return _kind == Kind::None; }
    bool operator==(const TweenId& other) const {
        if (_kind != other._kind) return false;
        return _kind == Kind::Text ? _text == other._text : _number == other._number;
    }

private:
    enum class Kind : uint8_t { None, Text, Number, Object };
    Kind _kind = Kind::None;
    std::string _text;
    int64_t _number = 0;
};

// A handle on a running tween. Tweens start on the world's next tween step (after updates),
// read their start value when their delay ends and stop silently when their target object
// is destroyed. Handles of finished tweens are inert.
//
//   Tween::Move(transform, to, 0.5f).SetDelay(0.2f).SetEase(Ease::OutQuad).SetId("x").OnComplete(fn);
class Tween {
public:
    Tween() = default;

    // --- values through a getter and a setter (the getter is read once, when the tween starts)
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween Int(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
    static Tween ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Adds its change to whatever the value holds, so several of them on one value add up.
    static Tween BlendableColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                                  float duration);

    // --- transforms (the transform's object is the target)
    static Tween Move(Transform& transform, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
    // Euler degrees; turns the shortest way.
    static Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
    // Turns until the forward axis points at the point (taken where it is when the tween starts).
    static Tween LookAt(Transform& transform, glm::vec3 point, float duration, glm::vec3 up = {0, 1, 0});
    static Tween Scale(Transform& transform, glm::vec3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    // From the current world position through the points at an even speed. Curved paths are
    // cut into `resolution` straight pieces per segment.
    static Tween Path(Transform& transform, std::span<const glm::vec3> points, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    // Shakes the local scale about its value at the start and puts it back at the end.
    // randomness: degrees by which a vibration may turn away from the opposite of the last one.
    static Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // --- interface
    static Tween Fade(CanvasGroup& group, float to, float duration);

    // --- control; each returns how many tweens it stopped
    static int Kill(const TweenId& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int KillTarget(const GameObject& target, bool complete = false);
    static bool IsTweening(const TweenId& id);
    static int ActiveCount();
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // --- settings, chained
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops: 1 plays once, -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    // On unscaled time the tween plays on while the game's time scale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties a value tween to an object: it stops with it and is killed by KillTarget.
    Tween& SetTarget(GameObject* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    bool IsActive() const;
    // With complete the tween jumps to its end value and calls its completion callback.
    void Stop(bool complete = false);

private:
    friend class TweenService;
    Tween(TweenService* service, int slot, uint32_t generation)
        : _service(service), _slot(slot), _generation(generation) {}
    struct Slot;
    Slot* Get() const;
    // A new tween whose slot fill sets up; there is no slot when the target is already gone.
    template <class Fill>
    static Tween Make(TweenService& service, int kind, GameObject* target, float duration, Fill&& fill);
    // The same for a tween that drives a transform.
    template <class Fill> static Tween Make(Transform& t, int kind, float duration, Fill&& fill);

    TweenService* _service = nullptr;
    int _slot = -1;
    uint32_t _generation = 0;
};

// The tweens of one world, stepped after the updates. Slots are pooled: a running level
// allocates nothing per frame.
class TweenService {
public:
    explicit TweenService(World& world);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    static TweenService& Of(World& world);
    static TweenService& Current();

    void Step(float scaledDt, float unscaledDt);
    int ActiveCount() const;
    int Kill(const TweenId& id, bool complete);
    int KillAll(bool complete);
    int KillTarget(const GameObject* target, bool complete);
    bool IsTweening(const TweenId& id) const;

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

private:
    friend class Tween;
    using Slot = Tween::Slot;
    Tween Create(int kind, GameObject* target, float duration);
    Slot* Get(int slot, uint32_t generation) const;
    void Advance(Slot& s, float dt);
    void Begin(Slot& s);
    void Apply(Slot& s, float t);
    void Finish(Slot& s);
    void Stop(Slot& s, bool complete);
    void Compact();
    template <class Pred> int StopWhere(bool complete, Pred pred);
    // A tween whose target was freed ends without touching it.
    void TargetGone(Slot& s) const;
    static bool Live(const Slot& s);
    void SweepFreedTargets();

    World& _world;
    int _hook = 0, _sweepHook = 0;
    Ease _defaultEase = Ease::OutQuad;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<int> _free;
    std::vector<int> _active;
};

} // namespace engine
