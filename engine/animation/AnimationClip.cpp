/*
 * Turns JSON clips into sorted key tracks, samples them into part poses and composes those into
 * matrices for a model. BindTracks() maps model parts to tracks once, and Sample() then takes that
 * index with a time the caller has already wrapped by WrapTime(). Events work on unwrapped time:
 * EventsPassed() finds those inside a time window, and ClipEventQueue gathers them so that their
 * calls run later, in Fire(). Sampling and event order rely on the sorting done in FromJson().
 */
#include "engine/animation/AnimationClip.h"

#include "engine/log/Log.h"
#include "engine/model/AssetCache.h"
#include "engine/model/JsonAsset.h"
#include "engine/model/Model.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// A clip is named by the last segment of its path unless the file names it.
void NameClip(AnimationClip& clip) {
    if (!clip.Name.empty()) return;
    size_t slash = clip.Path.rfind('/');
    clip.Name = slash == std::string::npos ? clip.Path : clip.Path.substr(slash + 1);
}

// The constant exists only so that its initializer registers the loader at start-up.
[[maybe_unused]] const bool g_clipLoader = RegisterJsonAssetLoader<AnimationClip>("[animation]", NameClip);

// Index of the last key at or before t (keys sorted, at least one).
template <class V> size_t KeyBefore(const std::vector<Key<V>>& keys, float t) {
    // Finds the first key later than t and steps back one, so among keys with equal times the last
    // one wins. A t before the first key gives index 0.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key<V>& k) { return x < k.Time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// The value at t: a key's own on it or past the last one, else its pair blended by where t falls.
template <class V, class Blend> V Sample(const std::vector<Key<V>>& keys, float t, Blend blend) {
    size_t i = KeyBefore(keys, t);
    // The time test also covers a t before the first key, which holds that key's value. Between
    // keys at 0 and 2, t 0.5 blends with a = 0.25.
    if (i + 1 >= keys.size() || t <= keys[i].Time) return keys[i].Value;
    float span = keys[i + 1].Time - keys[i].Time;
    float a = span > 0.0f ? (t - keys[i].Time) / span : 1.0f;
    return blend(keys[i].Value, keys[i + 1].Value, a);
}

glm::vec3 SampleVec(const std::vector<Key<glm::vec3>>& keys, float t) {
    return Sample(keys, t, [](glm::vec3 a, glm::vec3 b, float u) { return glm::mix(a, b, u); });
}

glm::quat SampleQuat(const std::vector<Key<glm::quat>>& keys, float t) {
    return Sample(keys, t, [](glm::quat a, glm::quat b, float u) { return glm::slerp(a, b, u); });
}

template <class V> void SortKeys(std::vector<Key<V>>& keys) {
    // Stable, so keys with the same time keep their file order, which decides the one KeyBefore()
    // picks.
    std::stable_sort(keys.begin(), keys.end(), [](const Key<V>& a, const Key<V>& b) { return a.Time < b.Time; });
}

} // namespace

PartPose PartPose::Lerp(const PartPose& a, const PartPose& b, float t) {
    return {glm::mix(a.Position, b.Position, t), glm::slerp(a.Rotation, b.Rotation, t), glm::mix(a.Scale, b.Scale, t)};
}

void PoseBlend::Add(const PartPose& pose, float weight) {
    if (weight <= 0.0f) return;
    Position += pose.Position * weight;
    Scale += pose.Scale * weight;
    glm::quat q = pose.Rotation;
    // q and -q are the same rotation, but summing them with opposite signs would cancel out. Each
    // pose after the first is flipped to the side of the running sum.
    if (Weight > 0.0f && glm::dot(Rotation, q) < 0.0f) q = -q;
    Rotation = Rotation + q * weight;
    Weight += weight;
}

PartPose PoseBlend::Result() const {
    // Dividing by the total means weights need not add up to 1: weights 1 and 3 count as 0.25 and
    // 0.75. Nothing added gives a default pose, and rotations that cancel out give the identity
    // instead of a division by nearly zero.
    if (Weight <= 0.0f) return {};
    PartPose out;
    out.Position = Position / Weight;
    out.Scale = Scale / Weight;
    float len = glm::length(Rotation);
    out.Rotation = len > 1e-8f ? Rotation / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return out;
}

int AnimationClip::FindTrack(std::string_view part) const {
    for (size_t i = 0; i < Tracks.size(); ++i)
        if (Tracks[i].Part == part) return static_cast<int>(i);
    return -1;
}

float AnimationClip::WrapTime(float time) const {
    if (Length <= 0.0f) return 0.0f;
    if (!Loop) return std::clamp(time, 0.0f, Length);
    // fmod keeps the sign of time, hence the correction: with Length 2, 5 becomes 1 and -0.5
    // becomes 1.5.
    float t = std::fmod(time, Length);
    return t < 0.0f ? t + Length : t;
}

void AnimationClip::Sample(int track, float time, PartPose& out) const {
    // Starts from the default pose, so a part without a track (-1), or a track without keys for
    // one channel, keeps the default there.
    out = PartPose{};
    if (track < 0) return;
    const ClipTrack& tr = Tracks[static_cast<size_t>(track)];
    if (!tr.Position.empty()) out.Position = SampleVec(tr.Position, time);
    if (!tr.Rotation.empty()) out.Rotation = SampleQuat(tr.Rotation, time);
    if (!tr.Scale.empty()) out.Scale = SampleVec(tr.Scale, time);
}

void AnimationClip::EventsPassed(float from, float to, std::vector<const ClipEvent*>& out) const {
    // The window includes from and excludes to, so back-to-back windows do not report an event on
    // their border twice. Written as !(to > from), the test also turns away NaN.
    if (Events.empty() || !(to > from)) return;
    if (!Loop || Length <= 0.0f) {
        for (const ClipEvent& e : Events)
            if (e.Time >= from && e.Time < to) out.push_back(&e);
        return;
    }
    // After a long stall only the last few loops fire, not hundreds.
    constexpr float MAX_LOOPS = 4.0f;
    // With Length 2, a window from 0 to 201 starts at loop 96 instead of 0. In a short one from
    // 1.9 to 2.6, an event at 0.5 is missed in loop 0 but found in loop 1, at 2.5.
    float first = std::max(std::floor(from / Length), std::floor(to / Length) - MAX_LOOPS);
    for (float loop = first; loop * Length < to; loop += 1.0f)
        for (const ClipEvent& e : Events) {
            float at = loop * Length + e.Time;
            if (at >= from && at < to) out.push_back(&e);
        }
}

void ClipEventQueue::Collect(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, float from, float to) {
    if (!clip || clip->Events.empty()) return;
    _scratch.clear();
    clip->EventsPassed(from, to, _scratch);
    // Event pointers lead into the clip's own list, so the shared clip is stored beside them to
    // keep them valid until Fire().
    for (const ClipEvent* e : _scratch) _pending.push_back({Ref<GameObject>(&root), clip, e});
}

void ClipEventQueue::Fire() {
    // Uses an index and rereads the size because a call may append to _pending, which would
    // invalidate iterators; such entries fire in this same pass. Entries whose root no longer
    // resolves are skipped.
    for (size_t i = 0; i < _pending.size(); ++i)
        if (GameObject* root = _pending[i].Root.Get()) _pending[i].Event->Calls.InvokeFrom(*root);
    _pending.clear();
}

std::vector<int> AnimationClip::BindTracks(const Model& model) const {
    std::vector<int> out(model.Parts.size(), -1);
    // Parts the clip does not animate stay at -1, which Sample() accepts. The result fits only
    // this model's part order.
    for (size_t i = 0; i < model.Parts.size(); ++i) out[i] = FindTrack(model.Parts[i].Name);
    return out;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (auto it = j.find("name"); it != j.end() && it->is_string()) clip->Name = it->get<std::string>();
    // Length is read before parts and events, as their times are checked against it. A clip
    // without one is checked against the member's default.
    if (auto it = j.find("length"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0.0f) {
            error = "length must be a positive number";
            return nullptr;
        }
        clip->Length = it->get<float>();
    }
    if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) clip->Loop = it->get<bool>();
    auto parts = j.find("parts");
    if (parts == j.end() || !parts->is_object()) {
        error = "a clip needs a \"parts\" object of key lists";
        return nullptr;
    }
    for (auto& [name, keys] : parts->items()) {
        if (!keys.is_array()) {
            error = "part '" + name + "': keys must be a list";
            return nullptr;
        }
        ClipTrack track;
        track.Part = name;
        for (const auto& k : keys) {
            auto t = k.find("time");
            if (!k.is_object() || t == k.end() || !t->is_number()) {
                error = "part '" + name + "': every key needs a time";
                return nullptr;
            }
            float time = t->get<float>();
            // The small tolerance accepts an end key that float rounding put just past Length.
            if (time < 0.0f || time > clip->Length + 1e-4f) {
                error = "part '" + name + "': key time " + std::to_string(time) + " is outside the clip";
                return nullptr;
            }
            glm::vec3 v;
            bool any = false;
            const char* bad = nullptr;
            if (auto p = k.find("position"); p != k.end()) {
                if (LoadFloats(*p, &v.x, 3)) track.Position.push_back({time, v}), any = true;
                else bad = "position";
            }
            if (auto p = k.find("rotation"); p != k.end()) {
                if (LoadFloats(*p, &v.x, 3)) track.Rotation.push_back({time, Transform::Euler(v)}), any = true;
                else bad = "rotation";
            }
            if (auto p = k.find("scale"); p != k.end()) {
                if (LoadFloats(*p, &v.x, 3)) track.Scale.push_back({time, v}), any = true;
                else bad = "scale";
            }
            // One malformed channel rejects the whole clip, even if the key's other channels were
            // read well.
            if (bad || !any) {
                error = "part '" + name + "': " +
                        (bad ? std::string(bad) + " must be 3 numbers" : "a key needs a position, rotation or scale");
                return nullptr;
            }
        }
        // Channels are sorted separately because a key may carry only some of them, and
        // KeyBefore() needs each list in time order.
        SortKeys(track.Position);
        SortKeys(track.Rotation);
        SortKeys(track.Scale);
        clip->Tracks.push_back(std::move(track));
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) {
            error = "\"events\" must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < events->size(); ++i) {
            const auto& e = (*events)[i];
            const std::string which = "event " + std::to_string(i) + ": ";
            auto t = e.is_object() ? e.find("time") : e.end();
            if (!e.is_object() || t == e.end() || !t->is_number() || !e.contains("calls")) {
                error = which + "an event needs a time and calls";
                return nullptr;
            }
            ClipEvent ev;
            ev.Time = t->get<float>();
            if (ev.Time < 0.0f || ev.Time > clip->Length + 1e-4f) {
                error = which + "time " + std::to_string(ev.Time) + " is outside the clip";
                return nullptr;
            }
            std::string callError;
            if (!ParseCallList(e["calls"], ev.Calls, callError)) {
                error = which + callError;
                return nullptr;
            }
            clip->Events.push_back(std::move(ev));
        }
        // EventsPassed() reports in list order, so this makes calls fire by time, with ties in
        // file order.
        std::stable_sort(clip->Events.begin(), clip->Events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.Time < b.Time; });
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Get(std::string_view path) {
    return AssetCache<AnimationClip>::Get(path);
}

// Parents must come before their children in model.Parts, since a child reads its parent's
// finished modelOut entry. The three arrays need one entry per part.
void ComposePose(const Model& model, const PartPose* poses, glm::mat4* localOut, glm::mat4* modelOut) {
    const size_t n = model.Parts.size();
    for (size_t i = 0; i < n; ++i) {
        const ModelPart& part = model.Parts[i];
        const PartPose& p = poses[i];
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), part.Pivot + p.Position) * glm::mat4_cast(part.Rotation * p.Rotation);
        // Scaling the first three columns equals multiplying by a scale matrix on the right: scale
        // acts before rotation and leaves the translation alone. Children inherit it through
        // modelOut.
        m[0] *= p.Scale.x;
        m[1] *= p.Scale.y;
        m[2] *= p.Scale.z;
        localOut[i] = m;
        modelOut[i] = part.Parent < 0 ? m : modelOut[static_cast<size_t>(part.Parent)] * m;
    }
}

} // namespace engine
