#include "engine/scene/GameObject.h"

#include "engine/core/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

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
    // Hooks may reparent children; iterate over a snapshot.
    auto children = _transform.Children();
    for (auto* c : children) c->Owner().PropagateActive(_activeInHierarchy);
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

void GameObject::MoveToScene(Scene* scene) {
    _scene = scene;
    for (auto* c : _transform.Children()) c->Owner().MoveToScene(scene);
}

} // namespace engine
