#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class E> class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const E& event) = 0;
};

// Typed events, delivered synchronously inside Trigger. A listener may add or
// remove listeners (itself included) while an event is being delivered: removed
// ones get nothing more, added ones start with the next event.
class EventBus {
public:
    template <class E> static void AddListener(EventListener<E>* listener) {
        auto& ch = Channel<E>();
        if (std::find(ch.listeners.begin(), ch.listeners.end(), listener) == ch.listeners.end())
            ch.listeners.push_back(listener);
    }

    template <class E> static void RemoveListener(EventListener<E>* listener) {
        auto& ch = Channel<E>();
        auto it = std::find(ch.listeners.begin(), ch.listeners.end(), listener);
        if (it == ch.listeners.end()) return;
        if (ch.depth > 0) {
            *it = nullptr; // compacted when the outermost delivery ends
            ch.holes = true;
        } else {
            ch.listeners.erase(it);
        }
    }

    template <class E> static bool HasListener(EventListener<E>* listener) {
        auto& ch = Channel<E>();
        return std::find(ch.listeners.begin(), ch.listeners.end(), listener) != ch.listeners.end();
    }

    template <class E> static size_t ListenerCount() {
        auto& ch = Channel<E>();
        return static_cast<size_t>(
            std::count_if(ch.listeners.begin(), ch.listeners.end(), [](auto* l) { return l != nullptr; }));
    }

    template <class E> static void Trigger(const E& event) {
        auto& ch = Channel<E>();
        ++ch.depth;
        size_t count = ch.listeners.size();
        for (size_t i = 0; i < count && i < ch.listeners.size(); ++i) {
            if (auto* l = ch.listeners[i]) l->OnEvent(event);
        }
        if (--ch.depth == 0 && ch.holes) {
            std::erase(ch.listeners, nullptr);
            ch.holes = false;
        }
    }

    // Drops every listener of every event type (test fixtures, world teardown).
    static void Reset() {
        for (auto& clear : Clearers()) clear();
    }

private:
    template <class E> struct ChannelData {
        std::vector<EventListener<E>*> listeners;
        int depth = 0;
        bool holes = false;
    };

    template <class E> static ChannelData<E>& Channel() {
        static ChannelData<E>* ch = [] {
            static ChannelData<E> data;
            data.listeners.reserve(16);
            Clearers().push_back([] {
                data.listeners.clear();
                data.holes = false;
            });
            return &data;
        }();
        return *ch;
    }

    static std::vector<std::function<void()>>& Clearers() {
        static std::vector<std::function<void()>> clearers;
        return clearers;
    }
};

} // namespace engine
