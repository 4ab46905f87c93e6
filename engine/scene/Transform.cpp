/*
 * Stores each object's placement relative to its parent and derives the world matrix, rotation and
 * scale from it on demand. Placement setters write the local values and call Moved, which marks
 * the subtree stale; on a child, world getters call Refresh, which recomputes up the parent chain
 * until it meets a fresh one. World setters first convert into the parent's space. SetParent also
 * updates child lists, scene roots and active state through the owning GameObjects.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Wraps an angle into 0 to 360, so -90 gives 270. Results within 0.0005 of a full turn become 0,
// so rounding noise just below zero does not read as almost 360.
float Normalise360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0.0f;
    return r;
}
} // namespace

glm::quat Transform::Euler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. ToEuler takes the matrix apart in this
    // same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at about 90 degrees up or down, y and z turn about the same axis and cannot be
        // told apart, so z is fixed at 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Normalise360(glm::degrees(x)), Normalise360(glm::degrees(y)), Normalise360(glm::degrees(z))};
}

void Transform::Moved() {
    // Advances on every call, while descendants are reached only when this transform goes from
    // fresh to stale.
    ++_version;
    if (_stale) return; // so is its subtree: a child is only fresh under a fresh parent
    _stale = true;
    for (Transform* c : _children) c->Moved();
}

void Transform::Refresh() const {
    if (!_stale) return;
    if (_parent) {
        _parent->Refresh();
        _world = _parent->_world * LocalMatrix();
        _worldRotation = _parent->_worldRotation * _localRotation;
        // Multiplied per axis, so the skew a rotated child gets under an unevenly scaled parent
        // shows in _world but not here.
        _worldScale = _localScale * _parent->_worldScale;
    } else {
        _world = LocalMatrix();
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _stale = false;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    Moved();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = Euler(d);
    Moved();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    Refresh();
    return _world;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    Refresh();
    return glm::vec3(_world[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    _localPosition = _parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1.0f)) : p;
    Moved();
}

glm::quat Transform::Rotation() const {
    if (!_parent) return _localRotation;
    Refresh();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse has to go on the left.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    Moved();
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }

glm::vec3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    Refresh();
    return _worldScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const glm::vec3& forward) {
    if (glm::length(forward) < 1e-6f) return;
    LookAt(Position() + forward);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(_localRotation * Euler(degrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 dir = glm::normalize(forward);
    glm::vec3 u = glm::length(up) < 1e-6f ? glm::vec3(0, 1, 0) : glm::normalize(up);
    // An up vector almost parallel to dir would give a cross product near zero, so another axis
    // stands in. Looking straight up, dir (0,1,0) takes (0,0,1), and right becomes (-1,0,0).
    if (std::abs(glm::dot(dir, u)) > 0.9999f) u = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Columns: right, up, forward (z forward, x right, y up).
    glm::vec3 right = glm::normalize(glm::cross(u, dir));
    return glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // World values must be read before relinking; afterwards they would be worked out under the
    // new parent.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    if (_parent) std::erase(_parent->_children, this);
    _owner.DetachFromSceneRoots();
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
        _owner.MoveToScene(_parent->_owner.GetScene());
    } else {
        _owner.AttachToSceneRoots();
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // Divides the old world scale by the new parent's: 3 under a parent of 2 becomes 1.5. An
        // axis where the parent's scale is 0 keeps the world value, which avoids dividing by zero.
        _localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    // Needed even after the setters above: _localScale was written directly, and without
    // worldPositionStays nothing has yet marked the cache stale for the new parent.
    Moved();
    _owner.RefreshActive();
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    std::erase(c, this);
    // The index counts positions after removal: in A, B, C, moving A to 2 leaves B, C and inserts
    // at the end, giving B, C, A.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// Walks down one name per path part, taking the first child that matches. Empty parts are skipped,
// so "a//b" equals "a/b" and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto* c : cur->_children) {
            if (c->_owner.Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, since the walk up starts at this.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

} // namespace engine
