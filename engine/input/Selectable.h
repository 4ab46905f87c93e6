#pragma once
#include "engine/core/Callbacks.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct Ray;
class Camera;
class World;

// An object a tap can select. A tap hits it through its collider (or a collider
// of a child); an object without one is tested against a sphere of its own
// (Center in local space, Radius in world units).
class Selectable : public Component {
public:
    float Radius = 0.5f;
    glm::vec3 Center{0.0f};

    bool IsSelected() const { return _selected; }
    void Select();
    void Deselect();

    Callbacks<Selectable&> Selected;
    Callbacks<Selectable&> Deselected;

    // Distance along the ray to the sphere, or a negative value on a miss.
    float Intersect(const Ray& ray) const;
    // The nearest enabled selectable the ray hits, or nullptr.
    static Selectable* Pick(const Ray& ray);
    static Selectable* Current() { return _current; }
    static void DeselectAll();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<Selectable*>& Enabled();
    static inline Selectable* _current = nullptr;
    bool _selected = false;
};

// Turns taps into selections through the main camera; made by the first
// selectable of a world.
class TouchSelection {
public:
    explicit TouchSelection(World& world);
    ~TouchSelection();
    TouchSelection(const TouchSelection&) = delete;
    TouchSelection& operator=(const TouchSelection&) = delete;

    // A tap on nothing drops the current selection.
    bool DeselectOnEmptyTap = true;

    // What a tap at this screen point does.
    void TapAt(glm::vec2 screen);

private:
    World& _world;
    int _tapCallback = 0;
};

} // namespace engine
