#pragma once
#include <cstddef>
#include <vector>

namespace engine {
class Transform;
}

// The game's noise broadcast: a source, a channel and a loudness that every listener hears.
// Listeners are kept by identity (object and method), so registering twice adds nothing and
// each one can take itself off again.
class NoiseLevelEvent {
public:
    using Method = void (*)(void* self, engine::Transform* source, int channel, float level);

    template <class T, void (T::*M)(engine::Transform*, int, float)> static void Register(T* self) {
        Register(self, &Thunk<T, M>);
    }
    template <class T, void (T::*M)(engine::Transform*, int, float)> static void Unregister(T* self) {
        Unregister(self, &Thunk<T, M>);
    }
    static void Register(void* self, Method method);
    static void Unregister(void* self, Method method);

    // Calls every listener in order of registration. A listener added meanwhile hears the next
    // noise; one removed meanwhile hears nothing more.
    static void Trigger(engine::Transform* source, int channel, float level);

    static size_t ListenerCount();
    static void ResetStatics();

private:
    template <class T, void (T::*M)(engine::Transform*, int, float)>
    static void Thunk(void* self, engine::Transform* source, int channel, float level) {
        (static_cast<T*>(self)->*M)(source, channel, level);
    }
    struct Listener {
        void* Self;
        Method Call;
    };
    static void Compact();

    static inline std::vector<Listener> _listeners;
    static inline int _depth = 0;
    static inline bool _removed = false;
};
