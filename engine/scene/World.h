#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Points in a frame where layers above the core (physics, tweens, rendering) run.
enum class Phase {
    Input,       // first thing in a frame
    FixedStep,   // after the components' fixed updates, once per physics step
    AfterUpdate, // after updates, timers and routines (tweens)
    AfterLate,   // after late updates (cameras, crowd poses)
    EndOfFrame,  // after destruction
    Render,
    SceneLoaded, // not in the frame: once a scene's content has loaded, before the frame that plays it
    SceneReady,  // after the SceneLoaded hooks: services finish what the content asked for (navigation)
    Count
};

// The running game: scenes, objects, components and the frame loop. One world
// is current at a time; constructing one makes it current.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // --- scenes
    Scene& CreateScene(std::string name);
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    // Objects moved here survive scene changes.
    Scene& PersistentScene() { return *_persistent; }
    void DontDestroyOnLoad(GameObject* object);
    // Moves the object's whole tree (from its root) into scene, so it goes when that scene goes.
    void MoveToScene(GameObject* object, Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    Scene* FindScene(const std::string& name) const;
    // The scene's objects are destroyed at the end of the frame.
    void UnloadScene(Scene* scene);
    // Every scene but the persistent one is unloaded at the end of the frame.
    void UnloadAllScenes(Scene* except = nullptr);

    // --- objects
    // A new empty object in the scene (the active one when none is given), woken at once.
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    // For content loading: the object's components wake when WakeTree is called on its root.
    GameObject* CreateObjectAsleep(std::string name, Scene* scene = nullptr);
    void WakeTree(GameObject* root);
    // Deferred to the end of the frame; hooks stop at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    size_t ObjectCount() const { return _objects.size(); }
    const std::vector<Component*>& AllComponents() const { return _components; }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* c : _components)
            if (c && Eligible(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* c : _components)
            if (c && Eligible(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // The same, leaving out scenes being unloaded: for content that looks around while its scene
    // loads, when the scene it replaces is still there until the end of the frame.
    template <class T> T* FindLoadedObjectOfType(bool includeInactive = false) const {
        for (auto* c : _components)
            if (c && Eligible(c, includeInactive) && !c->Owner().InUnloadingScene())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindLoadedObjectsOfType(bool includeInactive = false) const {
        auto out = FindObjectsOfType<T>(includeInactive);
        std::erase_if(out, [](T* c) { return c->Owner().InUnloadingScene(); });
        return out;
    }
    // First active object with this name, in any scene.
    GameObject* FindObject(std::string_view name) const;
    // "root/child/grandchild" from a root of any scene (inactive objects included).
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    // Whether the pointer is one of this world's objects (components) not yet freed; it is never
    // read, so a stale pointer is safe to ask about.
    bool IsLive(const GameObject* object) const;
    bool IsLive(const Component* component) const;
    bool IsLive(const Transform* transform) const;

    // --- frame loop
    void Step(float unscaledDt);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    // Runs the SceneLoaded then the SceneReady hooks: the scene manager calls it at the end of
    // every load, so content that assembles itself on SceneLoaded can still ask for a build.
    void FinishSceneLoad() {
        RunHooks(Phase::SceneLoaded);
        RunHooks(Phase::SceneReady);
    }
    int AddPhaseHook(Phase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // --- services of layers above the core, one per type (physics world, navigation, ...)
    template <class T> T* GetService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& EnsureService() {
        if (auto* s = GetService<T>()) return *s;
        auto p = std::make_shared<T>(*this);
        T& ref = *p;
        _services[std::type_index(typeid(T))] = p;
        return ref;
    }

    // --- routines and delayed calls (used through Component)
    void AddRoutine(Component* owner, Routine::Handle h);
    void AddInvoke(Component* owner, float delay, float repeat, std::function<void()> fn);
    void StopRoutines(Component* owner);
    void CancelInvokes(Component* owner);
    bool HasInvokes(const Component* owner) const;

private:
    friend class GameObject;
    friend class Component;
    static bool Eligible(Component* c, bool includeInactive) {
        return includeInactive ? !c->IsDestroyed() : (c->IsActiveAndEnabled() && c->_created);
    }
    void Register(Component* c);
    void WakeObject(GameObject* o);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunStarts();
    template <class Hook> void RunPhase(int phase, unsigned char bit, Hook hook);
    void RebuildPhaseLists();
    void RunRoutinesAndInvokes();
    void RunHooks(Phase phase);
    void FinishDestruction();
    void TearDown(GameObject* o);
    void FreeObject(GameObject* o);
    GameObject* NewObject(std::string name, Scene* scene, bool awake);

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _persistent = nullptr;
    Scene* _activeScene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;
    bool _objectHoles = false;
    std::vector<Component*> _components;
    bool _componentHoles = false;
    // Per phase (fixed update, update, late update): the components that may have work in it,
    // in creation order like _components.
    std::vector<Component*> _phaseLists[3];
    std::vector<Component*> _pendingStarts;
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;

    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    std::vector<RoutineEntry> _routines;
    struct InvokeEntry {
        Component* owner;
        double due;
        float repeat;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<InvokeEntry> _invokes;

    struct HookEntry {
        int id;
        // Shared so a hook that adds or removes hooks while it runs keeps itself alive.
        std::shared_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    std::vector<HookEntry> _hooks[static_cast<int>(Phase::Count)];
    int _nextHookId = 1;
    double _fixedAccumulator = 0.0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
    bool _tearingDown = false;
};

} // namespace engine
