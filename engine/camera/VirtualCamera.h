#pragma once
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform;

// Where a camera would be: the pose a virtual camera asks for.
struct CameraPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;
};

// A shot the camera brain can take. The live one is the enabled virtual camera of
// highest Priority; between equals the one enabled last wins.
class VirtualCamera : public Component {
public:
    int Priority = 10;
    Transform* Follow = nullptr; // when set, the shot sits at Follow + FollowOffset (world axes)
    glm::vec3 FollowOffset{0.0f};
    Transform* LookAt = nullptr; // when set, the shot aims at it; otherwise keeps its own rotation
    float FieldOfView = 60.0f;

    // Computes the shot from the targets and moves this object onto it.
    CameraPose UpdateState();
    CameraPose State() const;
    uint64_t EnableSequence() const { return _enableSequence; }

    // The live virtual camera of the enabled ones, or nullptr.
    static VirtualCamera* Highest();
    static const std::vector<VirtualCamera*>& AllEnabled() { return Enabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static std::vector<VirtualCamera*>& Enabled();
    uint64_t _enableSequence = 0;
};

// Places the camera of its object at the live virtual camera once per frame, after
// every late update, blending over DefaultBlend seconds when the live one changes.
class CameraBrain : public Component {
public:
    float DefaultBlend = 0.0f; // seconds; 0 cuts
    bool IgnoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _active; }
    bool IsBlending() const { return _blendDuration > 0.0f && _blendElapsed < _blendDuration; }
    // Runs one placement now (the frame hook calls it).
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraPose& pose);
    CameraPose CurrentPose() const;

    int _hook = 0;
    VirtualCamera* _active = nullptr;
    bool _hasActive = false;
    CameraPose _blendFrom;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;
};

// A set of weighted objects whose weighted centre the group's object follows each
// late update, so a virtual camera can follow or look at the whole group.
class TargetGroup : public Component {
public:
    struct Target {
        Transform* Object = nullptr;
        float Weight = 1.0f;
        float Radius = 1.0f;
    };
    std::vector<Target> Targets;

    void AddMember(Transform* object, float weight, float radius);
    void RemoveMember(Transform* object);
    // Index in Targets, or -1.
    int FindMember(const Transform* object) const;
    bool IsEmpty() const;
    // Weighted centre of the members with a positive weight; the group's own
    // position when there is none.
    glm::vec3 Center() const;
    // The largest distance from the centre to a member's sphere.
    float BoundingRadius() const;

    void OnLateUpdate() override;
};

} // namespace engine
