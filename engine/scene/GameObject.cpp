#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {
// Snapshots of child lists, one per depth of an active-state walk, kept between walks so that
// switching a pooled object on or off allocates nothing once warm. A deque, because a deeper
// walk may add a depth while a shallower one still iterates its own snapshot.
std::deque<std::vector<Transform*>>& ChildSnapshots() {
    static std::deque<std::vector<Transform*>> snapshots;
    return snapshots;
}
size_t g_walkDepth = 0;
} // namespace

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : _world(world), _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = _transform.Parent();
    PropagateActive(p ? p->Owner()._activeInHierarchy : true);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    bool was = _activeInHierarchy;
    _activeInHierarchy = now;
    if (was != now && _woken && !_destroyed) {
        if (now) _world.WakeObject(this);
        else
            for (size_t i = 0; i < _components.size(); ++i) _world.DisableComponent(_components[i].get());
    }
    if (_transform.Children().empty()) return;
    // Hooks may reparent children; iterate over a snapshot.
    auto& snapshots = ChildSnapshots();
    if (snapshots.size() <= g_walkDepth) snapshots.emplace_back();
    std::vector<Transform*>& children = snapshots[g_walkDepth];
    children.assign(_transform.Children().begin(), _transform.Children().end());
    ++g_walkDepth;
    for (auto* c : children) c->Owner().PropagateActive(_activeInHierarchy);
    --g_walkDepth;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (Transform* p = _transform.Parent(); p; p = p->Parent()) path = p->Owner().Name() + "/" + path;
    return path;
}

Component* GameObject::AddComponentDeferred(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c), false);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, bool wake) {
    Component* raw = c.get();
    raw->_owner = this;
    _components.push_back(std::move(c));
    ++_componentsVersion;
    _world.Register(raw);
    if (wake && _woken && _activeInHierarchy && !_destroyed) _world.EnableComponent(raw);
}

void GameObject::DetachFromSceneRoots() {
    if (_scene && !_transform.Parent()) std::erase(_scene->_roots, this);
}

void GameObject::AttachToSceneRoots() {
    if (_scene && std::find(_scene->_roots.begin(), _scene->_roots.end(), this) == _scene->_roots.end())
        _scene->_roots.push_back(this);
}

bool GameObject::InUnloadingScene() const { return _scene && _scene->IsUnloading(); }

void GameObject::MoveToScene(Scene* scene) {
    _scene = scene;
    for (auto* c : _transform.Children()) c->Owner().MoveToScene(scene);
}

} // namespace engine
