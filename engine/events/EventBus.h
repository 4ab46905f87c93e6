#pragma once
#include "engine/core/Callbacks.h"

#include <functional>
#include <vector>

namespace engine {

template <class E> class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const E& event) = 0;
};

// Typed events, delivered synchronously inside Trigger, one listener list per event type
// (engine::Callbacks, so the same rules: a listener may add or remove listeners, itself
// included, while an event is delivered; removed ones get nothing more, added ones start with
// the next event). Subscribe hands back a Subscription that removes the listener when it ends.
class EventBus {
public:
    template <class E> static Subscription Subscribe(std::function<void(const E&)> listener) {
        return Channel<E>().Subscribe(std::move(listener));
    }
    template <class E> static Subscription Subscribe(EventListener<E>* listener) {
        AddListener(listener);
        auto& ch = Channel<E>();
        return ch.Hold(ch.Find(listener));
    }

    // A listener is held once however often it is added.
    template <class E> static void AddListener(EventListener<E>* listener) {
        auto& ch = Channel<E>();
        if (ch.Find(listener) == 0) ch.Add([listener](const E& e) { listener->OnEvent(e); }, listener);
    }
    template <class E> static void RemoveListener(EventListener<E>* listener) {
        auto& ch = Channel<E>();
        ch.Remove(ch.Find(listener));
    }
    template <class E> static bool HasListener(EventListener<E>* listener) { return Channel<E>().Find(listener) != 0; }
    template <class E> static size_t ListenerCount() { return Channel<E>().Count(); }

    template <class E> static void Trigger(const E& event) { Channel<E>().Invoke(event); }

    // Drops every listener of every event type (test fixtures, world teardown).
    static void Reset() {
        for (auto& clear : Clearers()) clear();
    }

private:
    template <class E> static Callbacks<const E&>& Channel() {
        static Callbacks<const E&>* ch = [] {
            static Callbacks<const E&> list;
            Clearers().push_back([] { list.Clear(); });
            return &list;
        }();
        return *ch;
    }

    static std::vector<std::function<void()>>& Clearers() {
        // Room for every event type up front: the first of a kind may be sent in a fight.
        static std::vector<std::function<void()>> clearers = [] {
            std::vector<std::function<void()>> list;
            list.reserve(64);
            return list;
        }();
        return clearers;
    }
};

} // namespace engine
