#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CrowdManager;

// A part an instance can lose (head, hand): drawn only while Active (and its parents are).
struct CrowdChildInstance {
    std::string Name;
    int Part = -1;
    bool Active = true;
};

// One member of a crowd drawn by the scene's CrowdManager: which prototype, which clips at
// which weights, and which optional parts are shown. Only enabled instances on active
// objects are drawn.
class CrowdInstance : public Component {
public:
    static constexpr int MAX_BLEND = 4;
    static constexpr int MAX_MATERIALS = 8;

    std::string Prototype;
    // Clip started when the instance is first bound, if nothing was started before.
    std::string DefaultClip;
    float Speed = 1.0f;
    // Set for instances moved every frame: the manager then reads the transform each frame.
    // Otherwise the transform is read when the instance is enabled and by RefreshTransform.
    bool ModifiedTransform = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Binds to the prototype of the world's crowd manager; false when there is none yet.
    bool EnsureBound();
    bool IsBound() const { return _proto >= 0 && _manager; }
    int PrototypeIndex() const { return _proto; }
    int FindClip(std::string_view clip);

    // Starts a clip at startTime seconds (-1 keeps the time of a clip already playing, and
    // starts others at 0), fading the others out over transitionTime seconds.
    void StartAnimation(std::string_view clip, float startTime = -1.0f, float speed = 1.0f,
                        float transitionTime = 0.0f);
    void StartAnimation(int clip, float startTime = -1.0f, float speed = 1.0f, float transitionTime = 0.0f);
    // Blends up to four clips at these weights (normalised when drawn) over transitionTime.
    // A clip already playing keeps its time and speed; a negative clip index is skipped.
    void StartBlend(const std::array<float, MAX_BLEND>& weights, const std::array<int, MAX_BLEND>& clips,
                    float transitionTime = 0.0f);
    void StartBlend(const std::array<float, MAX_BLEND>& weights, std::initializer_list<std::string_view> clips,
                    float transitionTime = 0.0f);
    // The clip heading for the largest weight, -1 for none.
    int CurrentClip() const;
    // Time in seconds of a playing clip, and its weight now; -1 and 0 when it is not playing.
    float ClipTime(int clip) const;
    float ClipWeight(int clip) const;
    bool IsInTransition() const { return _fadeDuration > 0.0f; }

    // --- child instances (optional parts)
    const std::vector<CrowdChildInstance>& Children() {
        EnsureBound();
        return _children;
    }
    size_t ChildCount() { return Children().size(); }
    void SetChildActive(size_t index, bool active);
    // The first child whose name contains the text; false when none does.
    bool SetChildActiveContaining(std::string_view text, bool active);
    void SetAllChildrenActive(bool active);

    // Recolours a material of the prototype's model for this instance (look variants).
    bool SetMaterialColor(std::string_view material, const Color& color);
    void ClearMaterialColors() { _materialMask = 0; }

    // World matrix the manager draws with (refreshed per RefreshTransform / ModifiedTransform).
    const glm::mat4& CachedWorld() const { return _world; }

private:
    friend class CrowdManager;
    friend class CrowdSystem;
    struct Slot {
        int Clip = -1;
        float Time = 0.0f;
        float Speed = 1.0f;
        float Weight = 0.0f;
        float From = 0.0f;
        float To = 0.0f;
    };
    // The slot playing the clip, else the free or faintest one not in takenMask.
    int SlotFor(int clip, uint32_t takenMask);
    void BeginFade(float transitionTime);
    void Advance(float dt);

    std::array<Slot, MAX_BLEND> _slots{};
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    bool _animStarted = false;
    std::vector<CrowdChildInstance> _children;
    std::array<glm::vec4, MAX_MATERIALS> _materialColors{};
    uint32_t _materialMask = 0;
    glm::mat4 _world{1.0f};
    CrowdManager* _manager = nullptr;
    int _proto = -1;
    int _generation = -1;
    std::string _boundName; // Prototype as last bound
    size_t _systemIndex = SIZE_MAX;
};

} // namespace engine
