#pragma once
#include "engine/scene/GameObject.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Routine;
class Transform;

// Base of everything attached to a scene object. Override the hooks you need;
// the world calls them in the frame order of the engine.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Owner() const { return *_owner; }
    Transform& GetTransform() const { return _owner->GetTransform(); }
    World& GetWorld() const { return _owner->GetWorld(); }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy() && !IsDestroyed(); }
    // Also true once the object is destroyed: its components get no more hooks that frame.
    bool IsDestroyed() const { return _destroyed || (_owner && _owner->IsDestroyed()); }
    bool Started() const { return _started; }
    // The registered type name, or "" for unregistered types.
    const std::string& TypeName() const;
    std::shared_ptr<const bool> LifetimeToken() const { return _lifetime.Token(); }

    // Calls fn after delay seconds of scaled time; repeat > 0 calls it again every repeat seconds.
    void Invoke(float delay, std::function<void()> fn, float repeat = 0.0f);
    void CancelInvokes();
    bool IsInvoking() const;
    // Runs the routine now up to its first wait; it resumes on later frames.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // A component that does not override these leaves the world's list for that phase the
    // first time it is called, so the frame walks only the components that have work.
    virtual void OnUpdate() { _phases &= ~UPDATES; }
    virtual void OnLateUpdate() { _phases &= ~LATE_UPDATES; }
    virtual void OnFixedUpdate() { _phases &= ~FIXED_UPDATES; }
    virtual void OnTriggerEnter(class Collider&) {}
    virtual void OnTriggerStay(class Collider&) {}
    virtual void OnTriggerExit(class Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    enum : unsigned char { FIXED_UPDATES = 1, UPDATES = 2, LATE_UPDATES = 4 };
    GameObject* _owner = nullptr;
    unsigned char _phases = FIXED_UPDATES | UPDATES | LATE_UPDATES;
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _destroyed = false;
    bool _pendingStart = false;
    size_t _worldIndex = 0;
    Lifetime _lifetime;
};

} // namespace engine
