#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CrowdInstance;
class Model;
class Transform;
class World;

// A kind of crowd member as content writes it: a model and the clips it plays.
struct CrowdPrototype {
    std::string Name;
    AssetPath Model;
    std::vector<AssetPath> Clips;
    // Baked clips are sampled once into part matrices at a fixed rate and blended linearly,
    // as a GPU would blend baked frames; otherwise every frame samples the keys.
    bool Baked = true;
    float BakeFrameRate = 30.0f;
    // Parts that can be hidden besides those the model marks optional.
    std::vector<std::string> OptionalParts;
};

// The instances of one part of one prototype, ready for one instanced draw: the first Count
// entries hold the world matrices (unit cube to world box) and colours of visible instances.
struct CrowdBatch {
    int Prototype = 0;
    int Part = 0;
    std::string Name; // "Zombie/Head"
    std::vector<glm::mat4> Matrices;
    std::vector<glm::vec4> Colors;
    size_t Count = 0;
    size_t Capacity() const { return Matrices.size(); }
};

// The scene's crowd renderer model: prototypes, and after the late updates the pose of every
// enabled CrowdInstance written into per-part batches. Buffers grow only when more instances
// are enabled than ever before, so a level that pools its enemies stops allocating after
// warm-up.
class CrowdManager : public Component {
public:
    bool Active = true;
    Transform* Camera = nullptr;
    // Instances farther from the camera than this are not drawn; 0 draws all.
    float CullDistance = 0.0f;
    static constexpr int DEFAULT_INITIAL_CAPACITY = 64;
    static constexpr int MAX_INITIAL_CAPACITY = 4096;
    int InitialCapacity = DEFAULT_INITIAL_CAPACITY;
    std::vector<CrowdPrototype> Prototypes;

    CrowdManager();
    ~CrowdManager() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Loads the prototypes not loaded yet; run on creation, again after adding to Prototypes.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void SetActive(bool active) { Active = active; }
    void BindCamera(Transform* camera) { Camera = camera; }

    // Adds a prototype from loaded assets (code-built models, tests); returns its index or -1.
    int AddPrototype(const CrowdPrototype& desc, std::shared_ptr<const engine::Model> model,
                     std::vector<std::shared_ptr<const AnimationClip>> clips);
    int FindPrototype(std::string_view name) const;
    int PrototypeCount() const { return static_cast<int>(_protos.size()); }
    const engine::Model* PrototypeModel(int prototype) const;
    int ClipCount(int prototype) const;
    const AnimationClip* Clip(int prototype, int clip) const;
    // By clip name ("Walk") or resource path; -1 when the prototype has no such clip.
    int FindClip(int prototype, std::string_view clip) const;
    // Parts an instance can hide, in model order.
    const std::vector<int>& ChildParts(int prototype) const;
    int FindMaterial(int prototype, std::string_view material) const;

    // Takes the instance's current world transform (for instances without ModifiedTransform).
    void RefreshTransform(CrowdInstance& instance);

    // Advances every instance's clips by dt and writes the batches. Run by the AfterLate hook.
    void UpdateBuffers(float dt);
    const std::vector<CrowdBatch>& Batches() const { return _batches; }
    // The batch of one prototype's part, or nullptr.
    const CrowdBatch* Batch(std::string_view prototype, std::string_view part) const;
    // Number of instances drawn in the last update.
    size_t DrawnInstances() const { return _drawn; }
    // Bumped whenever prototypes change, so instances know to bind again.
    int Generation() const { return _generation; }
    // Makes room for this many instances of every prototype.
    void EnsureCapacity(size_t instances);

private:
    struct Proto;
    void WriteInstance(CrowdInstance& inst, float dt);
    static std::shared_ptr<const engine::Model> LoadModel(const CrowdPrototype& desc);

    std::vector<std::unique_ptr<Proto>> _protos;
    std::vector<CrowdBatch> _batches;
    // Per-part scratch for one instance, sized to the largest prototype.
    std::vector<glm::mat4> _scratchLocal, _scratchModel;
    std::vector<uint8_t> _scratchVisible;
    std::vector<PartPose> _scratchPose;
    ClipEventQueue _events;
    size_t _capacity = 0;
    size_t _drawn = 0;
    int _generation = 0;
    int _hook = 0;
    bool _initialized = false;
};

// The world's enabled crowd instances and its crowd manager.
class CrowdSystem {
public:
    explicit CrowdSystem(World&) { Instances.reserve(256); }
    CrowdManager* Manager = nullptr;
    std::vector<CrowdInstance*> Instances;

    void Add(CrowdInstance* instance);
    void Remove(CrowdInstance* instance);
};

} // namespace engine
