#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name and its root objects, in creation order.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::vector<GameObject*>& Roots() const { return _roots; }
    bool IsUnloading() const { return _unloading; }

private:
    friend class World;
    friend class GameObject;
    std::string _name;
    std::vector<GameObject*> _roots;
    bool _unloading = false;
};

} // namespace engine
