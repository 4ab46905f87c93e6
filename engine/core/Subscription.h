#pragma once
#include <memory>
#include <utility>

namespace engine {

// What a subscription ends: a listener list that still exists.
class SubscriptionOwner {
public:
    virtual bool Unsubscribe(int id) = 0;

protected:
    ~SubscriptionOwner() = default;
};

// A listener's place in a list, held by whoever listens: the listener leaves the list when its
// subscription ends (destroyed, reset or assigned over), so a component that keeps its
// subscriptions as members cannot be called once it is gone. A list that goes first leaves
// its subscriptions with nothing to end.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionOwner> list, int id) : _list(std::move(list)), _id(id) {}
    Subscription(Subscription&& other) noexcept : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Leaves the list now; nothing when it has already left.
    void Reset() {
        if (auto list = _list.lock()) list->Unsubscribe(_id);
        _list.reset();
        _id = 0;
    }
    // True while the listener is in a list that exists.
    bool Active() const { return _id != 0 && !_list.expired(); }

private:
    std::weak_ptr<SubscriptionOwner> _list;
    int _id = 0;
};

} // namespace engine
