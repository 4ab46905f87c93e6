#pragma once
#include "engine/resources/Resources.h"
#include "engine/scene/CallList.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Model;

// A part's offset from its rest pose: moved by Position, turned by Rotation after the rest
// rotation, scaled by Scale. The identity leaves the part at rest.
struct PartPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};

    static PartPose Lerp(const PartPose& a, const PartPose& b, float t);
};

// Accumulates weighted poses of one part; rotations are summed on one hemisphere and
// normalised, which matches slerp closely for the small spreads of a blend.
struct PoseBlend {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{0.0f};
    float Weight = 0.0f;

    void Add(const PartPose& pose, float weight);
    PartPose Result() const;
};

template <class V> struct Key {
    float Time = 0.0f;
    V Value{};
};

// The keys of one part; each channel is optional and sorted by time.
struct ClipTrack {
    std::string Part;
    std::vector<Key<glm::vec3>> Position;
    std::vector<Key<glm::quat>> Rotation;
    std::vector<Key<glm::vec3>> Scale;
};

// Calls made when playback passes a clip time. Target paths start at the animated object
// ("" or "." is the object itself, "Head" a child of it).
struct ClipEvent {
    float Time = 0.0f;
    CallList Calls;
};

// Keyframed motion of a model's parts: content/Clips/NAME.json.
//   {"length": 1.0, "loop": true,
//    "parts": {"LegL": [{"time": 0, "rotation": [25, 0, 0]}, {"time": 0.5, "rotation": [-25, 0, 0]},
//                       {"time": 0.5, "position": [0, 0.02, 0], "scale": [1, 1, 1]}]},
//    "events": [{"time": 0.4, "calls": [{"target": "", "type": "Enemy", "method": "Bite"}]}]}
// Values are offsets from the part's rest pose (Euler degrees for rotations). Keys are
// linear between each other (rotations slerped) and hold their value outside the first
// and last key.
class AnimationClip : public Asset {
public:
    std::string Name; // last segment of the path unless the file names it
    float Length = 1.0f;
    bool Loop = true;
    std::vector<ClipTrack> Tracks;
    std::vector<ClipEvent> Events; // sorted by time

    int FindTrack(std::string_view part) const;
    // Clip time for a playing time: wrapped when looping, clamped otherwise.
    float WrapTime(float time) const;
    // The pose of one track at a clip time (already wrapped).
    void Sample(int track, float time, PartPose& out) const;
    // Appends the events playback passes going from one playing time to a later one (seconds
    // played, not wrapped): those at a clip time in [from, to), once per loop passed, in order.
    void EventsPassed(float from, float to, std::vector<const ClipEvent*>& out) const;
    // For each part of the model, the index of its track or -1.
    std::vector<int> BindTracks(const Model& model) const;

    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<AnimationClip> Get(std::string_view path);
};

// Clip events found while poses advance, fired once the pass is over: a call may enable,
// disable or destroy animated objects, which the pass must not see half-way.
class ClipEventQueue {
public:
    // Room for a crowd whose members all pass an event in one frame.
    ClipEventQueue() {
        _pending.reserve(512);
        _scratch.reserve(16);
    }
    // Queues the events of a clip that playback passed on root's object.
    void Collect(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, float from, float to);
    void Fire();

private:
    struct Pending {
        Ref<GameObject> Root;
        std::shared_ptr<const AnimationClip> Clip; // keeps the event alive while it waits
        const ClipEvent* Event = nullptr;
    };
    std::vector<Pending> _pending;
    std::vector<const ClipEvent*> _scratch;
};

// Part frames in model space from per-part offsets; out holds one matrix per part.
void ComposePose(const Model& model, const PartPose* poses, glm::mat4* localOut, glm::mat4* modelOut);

} // namespace engine
