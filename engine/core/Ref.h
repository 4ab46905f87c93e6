#pragma once
#include <memory>

namespace engine {

// Marks when a scene object or component is freed, so references held across
// frames can tell a live target from a freed one.
class Lifetime {
public:
    Lifetime() : _alive(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { *_alive = false; }
    std::shared_ptr<const bool> Token() const { return _alive; }

private:
    std::shared_ptr<bool> _alive;
};

// A reference that reads as null once its object or component has been freed
// (destruction takes effect at the end of the frame).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) { Reset(target); }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    void Reset(T* target = nullptr) {
        _target = target;
        _alive = target ? target->LifetimeToken() : nullptr;
    }
    T* Get() const { return _alive && *_alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::shared_ptr<const bool> _alive;
};

} // namespace engine
