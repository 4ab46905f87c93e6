/*
 * Turns finger taps into a selection of at most one object. Enabling a selectable puts it in a
 * static list and makes sure its world has a TouchSelection, which listens for taps; a tap becomes
 * a camera ray, Pick finds the nearest hit, and Select swaps the selection. The list and the
 * current selection are static, so they are shared across worlds.
 */
#include "engine/input/Selectable.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

std::vector<Selectable*>& Selectable::Enabled() {
    static std::vector<Selectable*> list = [] {
        std::vector<Selectable*> v;
        v.reserve(32);
        return v;
    }();
    return list;
}

void Selectable::OnEnable() {
    GetWorld().EnsureService<TouchSelection>();
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Selectable::OnDisable() {
    std::erase(Enabled(), this);
    Deselect();
}

// Raises no Deselected, unlike OnDisable; it only keeps the static list and _current from pointing
// at a dead object.
void Selectable::OnDestroy() {
    std::erase(Enabled(), this);
    if (_current == this) _current = nullptr;
}

void Selectable::Select() {
    if (_selected) return;
    // The old selection goes first, so its Deselected listeners run before this object's Selected
    // ones.
    if (_current && _current != this) _current->Deselect();
    _selected = true;
    _current = this;
    Selected.Invoke(*this);
}

void Selectable::Deselect() {
    if (!_selected) return;
    _selected = false;
    if (_current == this) _current = nullptr;
    Deselected.Invoke(*this);
}

void Selectable::DeselectAll() {
    if (_current) _current->Deselect();
}

// Solves t*t + 2*b*t + cc = 0, which holds only for a ray direction of length 1. With the centre 5
// ahead and Radius 0.5, b is -5, cc 24.75 and disc 0.25, so t is 4.5. A sphere behind the ray
// gives two negative roots, and so a miss.
float Selectable::Intersect(const Ray& ray) const {
    glm::vec3 c = GetTransform().TransformPoint(Center);
    glm::vec3 oc = ray.Origin - c;
    float b = glm::dot(oc, ray.Direction);
    float cc = glm::dot(oc, oc) - Radius * Radius;
    float disc = b * b - cc;
    if (Radius <= 0.0f || disc < 0.0f) return -1.0f;
    float s = std::sqrt(disc);
    float t = -b - s;
    if (t < 0.0f) t = -b + s; // the ray starts inside the sphere
    return t;
}

Selectable* Selectable::Pick(const Ray& ray) {
    Selectable* best = nullptr;
    float bestT = 0.0f;
    // Objects with colliders are picked through physics, so whatever stands in front
    // of them takes the tap; the sphere serves objects without a collider.
    if (auto* physics = World::Current().GetService<PhysicsWorld>()) {
        RaycastHit hit;
        if (physics->Raycast(ray.Origin, ray.Direction, 1e5f, hit, LayerMask::All(), true) && hit.Object)
            if (auto* s = hit.Object->GetComponentInParent<Selectable>(); s && s->IsActiveAndEnabled()) {
                best = s;
                bestT = hit.Distance;
            }
    }
    for (auto* s : Enabled()) {
        // Physics has already answered for objects with a collider; testing their sphere too would
        // let a tap reach them through whatever stands in front.
        if (!s->IsActiveAndEnabled() || s->Owner().GetComponent<Collider>()) continue;
        float t = s->Intersect(ray);
        if (t >= 0.0f && (!best || t < bestT)) {
            best = s;
            bestT = t;
        }
    }
    return best;
}

TouchSelection::TouchSelection(World& world) : _world(world) {
    _tapCallback = _world.EnsureService<Input>().FingerTap.Add([this](const Finger& f) {
        // A finger that landed on the interface belongs to it.
        if (EventSystem::PointerOverUi(f.StartScreenPosition)) return;
        TapAt(f.ScreenPosition);
    });
}

// The input service may already be gone when the world dies.
TouchSelection::~TouchSelection() = default;

void TouchSelection::TapAt(glm::vec2 screen) {
    Camera* cam = Camera::Main();
    // Without a main camera the tap does nothing, so the selection stays even when
    // DeselectOnEmptyTap is set.
    if (!cam) return;
    if (Selectable* hit = Selectable::Pick(cam->ScreenPointToRay(screen))) hit->Select();
    else if (DeselectOnEmptyTap) Selectable::DeselectAll();
}

DM_REGISTER(Selectable) {
    RegisterComponent<Selectable>("Selectable")
        .Field("Radius", &Selectable::Radius)
        .Field("Center", &Selectable::Center);
}

} // namespace engine
