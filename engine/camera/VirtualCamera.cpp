/*
 * Chooses which virtual camera the real camera shows and moves it there, blending between shots.
 * Once per frame the brain's phase hook runs ManualUpdate, which first puts the enabled virtual
 * cameras on their targets, then asks Highest for the live one and applies its pose, or a mix of
 * it and the pose saved when the live one changed. Target groups move to their weighted centre in
 * the late update, ahead of that hook, so a shot following a group sees this frame's centre. The
 * enabled list and the enable counter are shared by all virtual cameras.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
uint64_t g_enableCounter = 0;

} // namespace

std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
    static std::vector<VirtualCamera*> cams = [] {
        std::vector<VirtualCamera*> v;
        v.reserve(16);
        return v;
    }();
    return cams;
}

void VirtualCamera::OnEnable() {
    // A fresh number on each enable lets Highest break ties. If A has 1 and B has 2 at equal
    // Priority, B is live; enabling A again gives it 3 and A takes over.
    _enableSequence = ++g_enableCounter;
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (auto* v : Enabled()) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->_enableSequence > best->_enableSequence))
            best = v;
    }
    return best;
}

CameraPose VirtualCamera::State() const {
    CameraPose pose;
    Transform& t = GetTransform();
    pose.Position = Follow ? Follow->Position() + FollowOffset : t.Position();
    pose.Rotation = t.Rotation();
    if (LookAt) {
        glm::vec3 dir = LookAt->Position() - pose.Position;
        // A target closer than 0.00001 units gives no usable direction, so the object's own
        // rotation stays.
        if (glm::dot(dir, dir) > 1e-10f) pose.Rotation = Transform::LookRotation(dir);
    }
    pose.FieldOfView = FieldOfView;
    return pose;
}

CameraPose VirtualCamera::UpdateState() {
    CameraPose pose = State();
    // A shot without targets is left alone, so whatever else places its object keeps control.
    if (Follow || LookAt) GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    return pose;
}

// ---------------------------------------------------------------- brain

void CameraBrain::OnEnable() {
    // 0 means no hook, which keeps a second enable from adding another. The callback captures
    // this, so OnDisable must remove the hook before the brain is gone.
    if (_hook == 0) _hook = GetWorld().AddPhaseHook(Phase::AfterLate, [this] { ManualUpdate(); });
}

void CameraBrain::OnDisable() {
    if (_hook != 0) GetWorld().RemovePhaseHook(_hook);
    _hook = 0;
}

CameraPose CameraBrain::CurrentPose() const {
    CameraPose pose;
    pose.Position = GetTransform().Position();
    pose.Rotation = GetTransform().Rotation();
    if (auto* cam = Owner().GetComponent<Camera>()) pose.FieldOfView = cam->FieldOfView;
    return pose;
}

void CameraBrain::Apply(const CameraPose& pose) {
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    if (auto* cam = Owner().GetComponent<Camera>()) cam->FieldOfView = pose.FieldOfView;
}

void CameraBrain::ManualUpdate() {
    // A virtual camera on the brain's own object is skipped, as updating it would move the very
    // transform that Apply writes.
    for (auto* v : VirtualCamera::AllEnabled())
        if (v->IsActiveAndEnabled() && &v->Owner() != &Owner()) v->UpdateState();

    VirtualCamera* live = VirtualCamera::Highest();
    // When the brain's own virtual camera ranks highest, nothing is taken; the next best one is
    // not tried.
    if (live == this->Owner().GetComponent<VirtualCamera>()) live = nullptr;
    if (!live) {
        // Forgetting the last shot makes the next one a cut, not a blend.
        _active = nullptr;
        _hasActive = false;
        return; // nothing to take: the camera stays where it is
    }
    float dt = IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (live != _active) {
        // The first shot is a cut; later changes blend from wherever the camera is now.
        if (_hasActive && DefaultBlend > 0.0f) {
            // Taken from the camera itself, so a change in the middle of a blend goes on from the
            // pose on screen without a jump.
            _blendFrom = CurrentPose();
            _blendDuration = DefaultBlend;
            _blendElapsed = 0.0f;
        } else {
            _blendDuration = 0.0f;
        }
        _active = live;
        _hasActive = true;
    } else if (IsBlending()) {
        // Time is not added in the frame of the change, so a blend's first frame shows exactly the
        // starting pose.
        _blendElapsed += dt;
    }

    // Computed anew each frame, so a blend heads for where a moving shot is now.
    CameraPose target = live->State();
    if (!IsBlending()) {
        Apply(target);
        return;
    }
    float t = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
    // For a 2 s blend at 0.5 s, t is 0.25 and becomes 0.0625 * 2.5 = 0.156.
    t = t * t * (3.0f - 2.0f * t); // ease in and out
    CameraPose pose;
    pose.Position = glm::mix(_blendFrom.Position, target.Position, t);
    pose.Rotation = glm::slerp(_blendFrom.Rotation, target.Rotation, t);
    pose.FieldOfView = _blendFrom.FieldOfView + (target.FieldOfView - _blendFrom.FieldOfView) * t;
    Apply(pose);
}

// ---------------------------------------------------------------- target group

void TargetGroup::AddMember(Transform* object, float weight, float radius) {
    if (!object) return;
    int i = FindMember(object);
    // A known member is updated in place; a second entry would count it twice in Center.
    if (i >= 0) {
        Targets[i].Weight = weight;
        Targets[i].Radius = radius;
        return;
    }
    Targets.push_back({object, weight, radius});
}

void TargetGroup::RemoveMember(Transform* object) {
    std::erase_if(Targets, [object](const Target& t) { return t.Object == object; });
}

int TargetGroup::FindMember(const Transform* object) const {
    for (size_t i = 0; i < Targets.size(); ++i)
        if (Targets[i].Object == object) return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    // Members with no object or no positive weight count as absent, the same test that Center and
    // BoundingRadius apply.
    for (auto& t : Targets)
        if (t.Object && t.Weight > 0.0f) return false;
    return true;
}

glm::vec3 TargetGroup::Center() const {
    glm::vec3 sum(0.0f);
    float weight = 0.0f;
    for (auto& t : Targets) {
        if (!t.Object || t.Weight <= 0.0f) continue;
        sum += t.Object->Position() * t.Weight;
        weight += t.Weight;
    }
    // Weight 1 at x = 0 and weight 3 at x = 4 give 12 / 4 = 3. Without any weight, the group's own
    // position avoids a division by zero.
    return weight > 0.0f ? sum / weight : GetTransform().Position();
}

float TargetGroup::BoundingRadius() const {
    glm::vec3 c = Center();
    float r = 0.0f;
    // Weight moves the centre but does not scale the distance: with that centre at 3 and radii of
    // 1, the members reach 4 and 2, so the result is 4.
    for (auto& t : Targets)
        if (t.Object && t.Weight > 0.0f) r = std::max(r, glm::length(t.Object->Position() - c) + t.Radius);
    return r;
}

void TargetGroup::OnLateUpdate() {
    if (!IsEmpty()) GetTransform().SetPosition(Center());
}

DM_REGISTER(VirtualCamera) {
    RegisterComponent<VirtualCamera>("VirtualCamera")
        .Field("Priority", &VirtualCamera::Priority)
        .Field("Follow", &VirtualCamera::Follow)
        .Field("FollowOffset", &VirtualCamera::FollowOffset)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("FieldOfView", &VirtualCamera::FieldOfView);
    RegisterComponent<CameraBrain>("CameraBrain")
        .Field("DefaultBlend", &CameraBrain::DefaultBlend)
        .Field("IgnoreTimeScale", &CameraBrain::IgnoreTimeScale);
    RegisterRecord<TargetGroup::Target>("TargetGroupTarget")
        .Field("Object", &TargetGroup::Target::Object)
        .Field("Weight", &TargetGroup::Target::Weight)
        .Field("Radius", &TargetGroup::Target::Radius);
    RegisterComponent<TargetGroup>("TargetGroup").Field("Targets", &TargetGroup::Targets);
}

} // namespace engine
