#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;

// A scene object: name, tag, layer, active flag, transform and components.
// Create objects through World (or Scene); destroy them with World::Destroy.
class GameObject {
public:
    GameObject(World& world, Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    // In a scene that goes at the end of this frame (the one a load replaces).
    bool InUnloadingScene() const;
    World& GetWorld() const { return _world; }
    bool IsDestroyed() const { return _destroyed; }
    // Path of names from the scene root, "a/b/c".
    std::string Path() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // Adds without running OnCreate/OnEnable yet (content loading sets fields first).
    Component* AddComponentDeferred(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its children depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _transform.Children())
            if (auto* t = child->Owner().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (auto* child : _transform.Children())
            child->Owner().template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->Owner().template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Changes whenever a component is added or removed, for caches of what the object holds.
    uint32_t ComponentsVersion() const { return _componentsVersion; }
    std::shared_ptr<const bool> LifetimeToken() const { return _lifetime.Token(); }

private:
    friend class Transform;
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, bool wake);
    void DetachFromSceneRoots();
    void AttachToSceneRoots();
    void MoveToScene(Scene* scene);
    // Recomputes active-in-hierarchy below this object and runs the enable/disable hooks.
    void RefreshActive();
    void PropagateActive(bool parentActive);

    World& _world;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _woken = false; // content objects wake once their fields are set
    size_t _index = 0;   // position in the world's object list
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _componentsVersion = 0;
    Lifetime _lifetime;
};

} // namespace engine
