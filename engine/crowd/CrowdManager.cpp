/*
 * Turns a list of prototypes and the world's enabled crowd instances into per-part batches of
 * matrices and colours. AddPrototype does the costly work once: it binds clip tracks, optionally
 * bakes poses, and reserves one batch per model part. UpdateBuffers then runs each frame from a
 * phase hook, empties the batches, and has WriteInstance advance, pose and append each instance.
 * Instances are found through CrowdSystem and hold prototype, clip and child indexes into the
 * tables here; raising _generation tells them to bind again.
 */
#include "engine/crowd/CrowdManager.h"

#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

DM_REGISTER(CrowdManager) {
    RegisterRecord<CrowdPrototype>("CrowdPrototype")
        .Field("Name", &CrowdPrototype::Name)
        .Field("Model", &CrowdPrototype::Model)
        .Field("Clips", &CrowdPrototype::Clips)
        .Field("Baked", &CrowdPrototype::Baked)
        .Field("BakeFrameRate", &CrowdPrototype::BakeFrameRate)
        .Field("OptionalParts", &CrowdPrototype::OptionalParts);
    RegisterComponent<CrowdManager>("CrowdManager")
        .Field("Active", &CrowdManager::Active)
        .Field("Camera", &CrowdManager::Camera)
        .Field("CullDistance", &CrowdManager::CullDistance)
        .Field("InitialCapacity", &CrowdManager::InitialCapacity)
        .Field("Prototypes", &CrowdManager::Prototypes);
}

// Everything worked out in advance for one prototype. PartChild, PartMaterial, PartColor and Boxes
// run parallel to the model's Parts, while Clips, Tracks, BakedFrames and Baked are indexed by
// clip; the last two stay empty unless the prototype is baked.
struct CrowdManager::Proto {
    CrowdPrototype Desc;
    std::shared_ptr<const engine::Model> Model;
    std::vector<std::shared_ptr<const AnimationClip>> Clips;
    std::vector<std::vector<int>> Tracks; // per clip, per part
    // Part index of each child slot, the inverse of PartChild. CrowdInstance builds its child list
    // in this same order.
    std::vector<int> ChildParts;
    std::vector<int> PartChild; // per part: child slot or -1
    // Distinct material names in order of first use; the position is the index that instance
    // colour overrides use.
    std::vector<std::string> Materials;
    std::vector<int> PartMaterial;
    std::vector<glm::vec4> PartColor;
    std::vector<glm::mat4> Boxes;
    // Baked: per clip, frames of part-to-model-times-box matrices, [frame * parts + part].
    std::vector<int> BakedFrames;
    std::vector<std::vector<glm::mat4>> Baked;
    int FirstBatch = 0;
};

CrowdManager::CrowdManager() = default;
CrowdManager::~CrowdManager() = default;

void CrowdManager::OnCreate() {
    // The manager created last takes over the world's crowd, whereas OnEnable only fills an empty
    // place.
    GetWorld().EnsureService<CrowdSystem>().Manager = this;
    Initialize();
}

void CrowdManager::OnEnable() {
    auto& system = GetWorld().EnsureService<CrowdSystem>();
    if (!system.Manager) system.Manager = this;
    // Zero means no hook, so enabling twice does not update twice. The hook captures this, so it
    // has to be removed before the manager goes, which OnDestroy ensures through OnDisable.
    if (!_hook) _hook = GetWorld().AddPhaseHook(Phase::AfterLate, [this] { UpdateBuffers(Time::DeltaTime()); });
}

void CrowdManager::OnDisable() {
    if (_hook) GetWorld().RemovePhaseHook(_hook);
    _hook = 0;
    // Without this the last frame's entries would stay in the batches, as nothing empties them
    // once the hook is gone.
    for (auto& b : _batches) b.Count = 0;
}

void CrowdManager::OnDestroy() {
    OnDisable();
    // Another manager may have taken the place since, and its registration must survive.
    if (auto* s = GetWorld().GetService<CrowdSystem>(); s && s->Manager == this) s->Manager = nullptr;
}

std::shared_ptr<const engine::Model> CrowdManager::LoadModel(const CrowdPrototype& desc) {
    return engine::Model::Get(desc.Model.Path);
}

// Names already added are skipped, so a repeated call only picks up new entries. AddPrototype
// appends to Prototypes only when the name is not listed, so the list does not grow while it is
// walked here.
void CrowdManager::Initialize() {
    for (const CrowdPrototype& desc : Prototypes) {
        if (FindPrototype(desc.Name) >= 0) continue;
        auto model = LoadModel(desc);
        if (!model) {
            Log::Error("[crowd] prototype '" + desc.Name + "': no model '" + desc.Model.Path + "'");
            continue;
        }
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const AssetPath& p : desc.Clips) {
            auto clip = AnimationClip::Get(p.Path);
            // A missing clip leaves no gap: of {walk, missing, run}, run becomes clip 1, so
            // numbers need not match the Clips list.
            if (!clip) Log::Error("[crowd] prototype '" + desc.Name + "': no clip '" + p.Path + "'");
            else clips.push_back(std::move(clip));
        }
        AddPrototype(desc, std::move(model), std::move(clips));
    }
    _initialized = true;
}

// Returns the new prototype's index, or -1 for a missing or empty model or a name already in use.
// Names must be unique because instances bind by name.
int CrowdManager::AddPrototype(const CrowdPrototype& desc, std::shared_ptr<const engine::Model> model,
                               std::vector<std::shared_ptr<const AnimationClip>> clips) {
    if (!model || model->Parts.empty()) return -1;
    if (FindPrototype(desc.Name) >= 0) {
        Log::Error("[crowd] prototype '" + desc.Name + "' is defined twice");
        return -1;
    }
    // Prototypes added from code are listed too, so Prototypes describes all that were accepted.
    if (std::none_of(Prototypes.begin(), Prototypes.end(),
                     [&](const CrowdPrototype& p) { return p.Name == desc.Name; }))
        Prototypes.push_back(desc);
    auto p = std::make_unique<Proto>();
    p->Desc = desc;
    p->Model = std::move(model);
    p->Clips = std::move(clips);
    const engine::Model& m = *p->Model;
    const size_t parts = m.Parts.size();
    p->PartChild.assign(parts, -1);
    for (size_t i = 0; i < parts; ++i) {
        const ModelPart& part = m.Parts[i];
        bool optional = part.Optional || std::find(desc.OptionalParts.begin(), desc.OptionalParts.end(), part.Name) !=
                                             desc.OptionalParts.end();
        if (optional) {
            // The child slot is the count before the push, so the two tables point at each other.
            p->PartChild[i] = static_cast<int>(p->ChildParts.size());
            p->ChildParts.push_back(static_cast<int>(i));
        }
        int mat = -1;
        if (!part.Material.empty()) {
            auto it = std::find(p->Materials.begin(), p->Materials.end(), part.Material);
            // For a new name this equals the list's size, exactly the index push_back is about to
            // give it: with {skin, cloth}, hair gets 2.
            mat = static_cast<int>(it - p->Materials.begin());
            if (it == p->Materials.end()) p->Materials.push_back(part.Material);
            // Instance overrides have only MAX_MATERIALS colours and mask bits, so parts beyond
            // that keep their own colour.
            if (mat >= CrowdInstance::MAX_MATERIALS) mat = -1;
        }
        p->PartMaterial.push_back(mat);
        p->PartColor.push_back(part.Colour.ToVec4());
        p->Boxes.push_back(m.BoxMatrix(static_cast<int>(i)));
    }
    for (const auto& clip : p->Clips) p->Tracks.push_back(clip->BindTracks(m));

    if (desc.Baked) {
        const float rate = desc.BakeFrameRate > 0.0f ? desc.BakeFrameRate : 30.0f;
        std::vector<PartPose> pose(parts);
        std::vector<glm::mat4> local(parts), modelSpace(parts);
        for (size_t c = 0; c < p->Clips.size(); ++c) {
            const AnimationClip& clip = *p->Clips[c];
            // One frame more than the rounded-up count, so the clip's end has a frame of its own.
            // At 25 frames a second a 0.5 s clip gives 12.5, rounded to 13, plus 1: 14 frames, the
            // last at 0.52 s clamped to 0.5.
            int frames = static_cast<int>(std::ceil(clip.Length * rate)) + 1;
            p->BakedFrames.push_back(frames);
            std::vector<glm::mat4> baked(static_cast<size_t>(frames) * parts);
            for (int f = 0; f < frames; ++f) {
                float t = std::min(static_cast<float>(f) / rate, clip.Length);
                for (size_t k = 0; k < parts; ++k) clip.Sample(p->Tracks[c][k], t, pose[k]);
                ComposePose(m, pose.data(), local.data(), modelSpace.data());
                // The box is multiplied in here, so WriteInstance must not apply it again on the
                // baked path.
                for (size_t k = 0; k < parts; ++k)
                    baked[static_cast<size_t>(f) * parts + k] = modelSpace[k] * p->Boxes[k];
            }
            p->Baked.push_back(std::move(baked));
        }
    }

    // Taken before the batches are appended. They are added in part order without gaps, so part k
    // is at FirstBatch + k.
    p->FirstBatch = static_cast<int>(_batches.size());
    const int protoIndex = static_cast<int>(_protos.size());
    for (size_t k = 0; k < parts; ++k) {
        CrowdBatch b;
        b.Prototype = protoIndex;
        b.Part = static_cast<int>(k);
        b.Name = desc.Name + "/" + m.Parts[k].Name;
        _batches.push_back(std::move(b));
    }
    // Scratch space is sized for the largest model and shared by all instances, so each
    // WriteInstance call has to finish with it before the next begins.
    if (parts > _scratchLocal.size()) {
        _scratchLocal.resize(parts);
        _scratchModel.resize(parts);
        _scratchVisible.resize(parts);
        _scratchPose.resize(parts);
    }
    _protos.push_back(std::move(p));
    // Makes each instance look up its prototype again at its next EnsureBound.
    ++_generation;
    size_t want = _capacity;
    // Zero forces EnsureCapacity to recompute and size every batch, the new ones included. Passing
    // the old capacity as the wanted count keeps the result from shrinking.
    _capacity = 0;
    auto* system = GetWorld().GetService<CrowdSystem>();
    EnsureCapacity(std::max(want, system ? system->Instances.size() : size_t(0)));
    return protoIndex;
}

void CrowdManager::EnsureCapacity(size_t instances) {
    // Content sets the first size; an absurd one must not take all memory (or abort) before a
    // single zombie exists. Beyond it the batches still grow with the instances they draw.
    if (InitialCapacity > MAX_INITIAL_CAPACITY || InitialCapacity < 1) {
        engine::Log::Error("[crowd] " + Owner().Name() + ": InitialCapacity " + std::to_string(InitialCapacity) +
                           " is outside 1 .. " + std::to_string(MAX_INITIAL_CAPACITY) + "; using " +
                           std::to_string(DEFAULT_INITIAL_CAPACITY));
        InitialCapacity = DEFAULT_INITIAL_CAPACITY;
    }
    // Starts at 1 or more after the check above, so the doubling ends: from 64, a need for 200
    // gives 256. Doubling keeps resizes rare as a crowd grows.
    size_t cap = std::max<size_t>(_capacity, static_cast<size_t>(InitialCapacity));
    while (cap < instances) cap *= 2;
    // The capacity alone is not enough, since a batch may not have that size yet.
    if (cap == _capacity &&
        std::all_of(_batches.begin(), _batches.end(), [&](const CrowdBatch& b) { return b.Capacity() == cap; }))
        return;
    _capacity = cap;
    for (auto& b : _batches) {
        b.Matrices.resize(cap);
        b.Colors.resize(cap);
        b.Count = std::min(b.Count, cap);
    }
}

int CrowdManager::FindPrototype(std::string_view name) const {
    for (size_t i = 0; i < _protos.size(); ++i)
        if (_protos[i]->Desc.Name == name) return static_cast<int>(i);
    return -1;
}

// Also the range check for the accessors below: a null result means the index is not valid, and
// they then return 0, -1, null or an empty list.
const engine::Model* CrowdManager::PrototypeModel(int prototype) const {
    return prototype >= 0 && static_cast<size_t>(prototype) < _protos.size()
               ? _protos[static_cast<size_t>(prototype)]->Model.get()
               : nullptr;
}

int CrowdManager::ClipCount(int prototype) const {
    return PrototypeModel(prototype) ? static_cast<int>(_protos[static_cast<size_t>(prototype)]->Clips.size()) : 0;
}

const AnimationClip* CrowdManager::Clip(int prototype, int clip) const {
    if (clip < 0 || clip >= ClipCount(prototype)) return nullptr;
    return _protos[static_cast<size_t>(prototype)]->Clips[static_cast<size_t>(clip)].get();
}

int CrowdManager::FindClip(int prototype, std::string_view clip) const {
    for (int i = 0; i < ClipCount(prototype); ++i) {
        const AnimationClip* c = Clip(prototype, i);
        // Accepts the clip's name or its asset path; the first match wins.
        if (c->Name == clip || c->Path == clip) return i;
    }
    return -1;
}

const std::vector<int>& CrowdManager::ChildParts(int prototype) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<int> none;
    return PrototypeModel(prototype) ? _protos[static_cast<size_t>(prototype)]->ChildParts : none;
}

// The index can be MAX_MATERIALS or more, so a caller that uses it for overrides has to check the
// upper limit.
int CrowdManager::FindMaterial(int prototype, std::string_view material) const {
    if (!PrototypeModel(prototype)) return -1;
    const auto& mats = _protos[static_cast<size_t>(prototype)]->Materials;
    auto it = std::find(mats.begin(), mats.end(), material);
    return it == mats.end() ? -1 : static_cast<int>(it - mats.begin());
}

void CrowdManager::RefreshTransform(CrowdInstance& instance) {
    instance._world = instance.GetTransform().LocalToWorld();
}

// Null when the prototype or part is unknown. The pointer refers to an element of _batches, which
// AddPrototype appends to, so fetch it again after adding a prototype.
const CrowdBatch* CrowdManager::Batch(std::string_view prototype, std::string_view part) const {
    int p = FindPrototype(prototype);
    if (p < 0) return nullptr;
    int k = _protos[static_cast<size_t>(p)]->Model->FindPart(part);
    return k < 0 ? nullptr : &_batches[static_cast<size_t>(_protos[static_cast<size_t>(p)]->FirstBatch + k)];
}

void CrowdManager::UpdateBuffers(float dt) {
    // Emptied before the Active check, so a switched-off manager leaves nothing to draw. Its
    // instances are not advanced either, so their clips pause.
    for (auto& b : _batches) b.Count = 0;
    _drawn = 0;
    if (!Active) return;
    auto* system = GetWorld().GetService<CrowdSystem>();
    if (!system) return;
    // Covers instances that were listed while no manager was registered with the system.
    if (system->Instances.size() > _capacity) EnsureCapacity(system->Instances.size());
    for (CrowdInstance* inst : system->Instances) WriteInstance(*inst, dt);
    // Fired after the loop, so a handler that enables or disables instances cannot change the list
    // while it is being walked.
    _events.Fire();
}

// The order matters: times are saved before Advance so events get the span just played, and the
// transform is refreshed before culling tests it. A culled instance returns after its clips have
// moved on, so it reappears at the right time.
void CrowdManager::WriteInstance(CrowdInstance& inst, float dt) {
    if (!inst.IsActiveAndEnabled() || !inst.EnsureBound() || inst._manager != this) return;
    const Proto& p = *_protos[static_cast<size_t>(inst._proto)];
    std::array<float, CrowdInstance::MAX_BLEND> before{};
    // Advance does not move clips between slots, so entry i still belongs to slot i afterwards.
    for (size_t i = 0; i < before.size(); ++i) before[i] = inst._slots[i].Time;
    inst.Advance(dt);
    // Clips fading out fire no events; culled instances still do.
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& s = inst._slots[i];
        if (s.Clip >= 0 && s.To > 0.0f)
            _events.Collect(inst.Owner(), p.Clips[static_cast<size_t>(s.Clip)], before[i], s.Time);
    }
    if (inst.ModifiedTransform) inst._world = inst.GetTransform().LocalToWorld();
    const glm::mat4& world = inst._world;
    if (CullDistance > 0.0f && Camera) {
        // Column 3 of the matrix is the position. Comparing squares avoids a root: with
        // CullDistance 10, an offset of (6, 0, 9) gives 117 against 100 and is culled.
        glm::vec3 d = glm::vec3(world[3]) - Camera->Position();
        if (glm::dot(d, d) > CullDistance * CullDistance) return;
    }
    const engine::Model& m = *p.Model;
    const size_t parts = m.Parts.size();

    uint8_t* visible = _scratchVisible.data();
    // Reads the parent's result from the same pass, so parents have to precede their children in
    // Parts. Hiding an arm thereby hides its hand, whatever the hand's own flag says.
    for (size_t k = 0; k < parts; ++k) {
        int child = p.PartChild[k];
        int parent = m.Parts[k].Parent;
        bool shown = child < 0 || inst._children[static_cast<size_t>(child)].Active;
        visible[k] = shown && (parent < 0 || visible[static_cast<size_t>(parent)]);
    }

    // Weights need not add up to 1. The baked path divides by this sum, so weights 1 and 3 count
    // as 0.25 and 0.75.
    float total = 0.0f;
    for (const auto& s : inst._slots)
        if (s.Clip >= 0) total += s.Weight;

    glm::mat4* partToModel = _scratchModel.data(); // box included below for the sampled path
    if (total <= 0.0f) {
        // Nothing playing: the rest pose.
        for (size_t k = 0; k < parts; ++k) _scratchPose[k] = PartPose{};
        ComposePose(m, _scratchPose.data(), _scratchLocal.data(), partToModel);
        for (size_t k = 0; k < parts; ++k) partToModel[k] = partToModel[k] * p.Boxes[k];
    } else if (p.Desc.Baked) {
        // Must match the rate and fallback used when baking, or times would land on the wrong
        // frames.
        const float rate = p.Desc.BakeFrameRate > 0.0f ? p.Desc.BakeFrameRate : 30.0f;
        bool first = true;
        for (const auto& s : inst._slots) {
            if (s.Clip < 0 || s.Weight <= 0.0f) continue;
            const size_t c = static_cast<size_t>(s.Clip);
            const int frames = p.BakedFrames[c];
            // Fractional frame number: 0.5 s at 25 frames a second is 12.5, so frames 12 and 13
            // each get half of the slot's share. The clamps keep both indexes inside the baked
            // table at the clip's end.
            float f = p.Clips[c]->WrapTime(s.Time) * rate;
            int f0 = std::min(static_cast<int>(f), frames - 1);
            int f1 = std::min(f0 + 1, frames - 1);
            float a = f - static_cast<float>(f0);
            const float w = s.Weight / total;
            const glm::mat4* b0 = p.Baked[c].data() + static_cast<size_t>(f0) * parts;
            const glm::mat4* b1 = p.Baked[c].data() + static_cast<size_t>(f1) * parts;
            const float w0 = w * (1.0f - a), w1 = w * a;
            for (size_t k = 0; k < parts; ++k) {
                // Blends whole matrices element by element, which needs no hierarchy walk per
                // instance.
                glm::mat4 v = b0[k] * w0 + b1[k] * w1;
                // The first clip overwrites, because the scratch still holds the previous
                // instance's matrices. A positive total guarantees that at least one slot gets
                // here.
                partToModel[k] = first ? v : partToModel[k] + v;
            }
            first = false;
        }
    } else {
        // Blends the clips' poses part by part first, so the hierarchy is composed once however
        // many clips play.
        for (size_t k = 0; k < parts; ++k) {
            PoseBlend blend;
            for (const auto& s : inst._slots) {
                if (s.Clip < 0 || s.Weight <= 0.0f) continue;
                const AnimationClip& clip = *p.Clips[static_cast<size_t>(s.Clip)];
                PartPose pose;
                clip.Sample(p.Tracks[static_cast<size_t>(s.Clip)][k], clip.WrapTime(s.Time), pose);
                blend.Add(pose, s.Weight);
            }
            _scratchPose[k] = blend.Result();
        }
        ComposePose(m, _scratchPose.data(), _scratchLocal.data(), partToModel);
        for (size_t k = 0; k < parts; ++k) partToModel[k] = partToModel[k] * p.Boxes[k];
    }

    bool any = false;
    for (size_t k = 0; k < parts; ++k) {
        if (!visible[k]) continue;
        CrowdBatch& b = _batches[static_cast<size_t>(p.FirstBatch) + k];
        // Each instance adds at most one entry to a batch; a full batch skips the part rather than
        // write past its arrays.
        if (b.Count >= b.Matrices.size()) continue;
        b.Matrices[b.Count] = world * partToModel[k];
        int mat = p.PartMaterial[k];
        // An override replaces the part's colour outright and applies only while its mask bit is
        // set.
        b.Colors[b.Count] = mat >= 0 && (inst._materialMask & (1u << mat))
                                ? inst._materialColors[static_cast<size_t>(mat)]
                                : p.PartColor[k];
        ++b.Count;
        any = true;
    }
    // Counts instances, not parts; one with every part hidden is left out.
    if (any) ++_drawn;
}

} // namespace engine
