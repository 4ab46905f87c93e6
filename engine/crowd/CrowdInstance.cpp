/*
 * Keeps the state of one crowd member: its place in the world's CrowdSystem, its bound prototype,
 * up to four weighted clips, and its part flags and colours. Enabling lists it with the system;
 * each frame the manager walks that list, calls EnsureBound and Advance, then reads the slots.
 * Clip and material numbers are indexes into the bound prototype, so name lookups bind first and a
 * change of prototype drops them. Starting a clip or blend sets target weights, and BeginFade and
 * Advance bring the current weights to them.
 */
#include "engine/crowd/CrowdInstance.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace engine {

DM_REGISTER(CrowdInstance) {
    RegisterComponent<CrowdInstance>("CrowdInstance")
        .Field("Prototype", &CrowdInstance::Prototype)
        .Field("DefaultClip", &CrowdInstance::DefaultClip)
        .Field("Speed", &CrowdInstance::Speed)
        .Field("ModifiedTransform", &CrowdInstance::ModifiedTransform);
}

void CrowdSystem::Add(CrowdInstance* instance) {
    // SIZE_MAX means not listed, so a second Add changes nothing.
    if (instance->_systemIndex != SIZE_MAX) return;
    instance->_systemIndex = Instances.size();
    Instances.push_back(instance);
    if (Manager) Manager->EnsureCapacity(Instances.size());
}

void CrowdSystem::Remove(CrowdInstance* instance) {
    size_t i = instance->_systemIndex;
    if (i == SIZE_MAX || i >= Instances.size() || Instances[i] != instance) return;
    // Fills the hole with the last entry, so removal needs no shifting but changes the order:
    // taking A from [A, B, C] leaves [C, B].
    Instances[i] = Instances.back();
    Instances[i]->_systemIndex = i;
    Instances.pop_back();
    // Must come last: when the instance is itself the last entry, the swap above has just written
    // i into its index.
    instance->_systemIndex = SIZE_MAX;
}

void CrowdInstance::OnEnable() {
    GetWorld().EnsureService<CrowdSystem>().Add(this);
    _world = GetTransform().LocalToWorld();
    EnsureBound();
}

void CrowdInstance::OnDisable() {
    if (auto* s = GetWorld().GetService<CrowdSystem>()) s->Remove(this);
}

void CrowdInstance::OnDestroy() { OnDisable(); }

bool CrowdInstance::EnsureBound() {
    auto* system = Owner().GetWorld().GetService<CrowdSystem>();
    CrowdManager* manager = system ? system->Manager : nullptr;
    if (!manager) {
        _manager = nullptr;
        _proto = -1;
        return false;
    }
    // A failed lookup is cached too, so a missing prototype is warned about once per name and
    // generation, not every frame.
    if (manager == _manager && _generation == manager->Generation() && Prototype == _boundName) return _proto >= 0;
    const int previous = _proto;
    const CrowdManager* previousManager = _manager;
    _manager = manager;
    _generation = manager->Generation();
    _boundName = Prototype;
    _proto = manager->FindPrototype(Prototype);
    if (_proto < 0) {
        if (!Prototype.empty()) Log::Warning("[crowd] " + Owner().Path() + ": no crowd prototype '" + Prototype + "'");
        _children.clear();
        return false;
    }
    // With the same prototype, manager and a filled child list, a new generation alone leaves
    // clips and colours running.
    if (previous != _proto || previousManager != manager || _children.empty()) {
        const Model* model = manager->PrototypeModel(_proto);
        std::vector<CrowdChildInstance> children;
        for (int part : manager->ChildParts(_proto)) {
            CrowdChildInstance c{model->Parts[static_cast<size_t>(part)].Name, part, true};
            // Keep the flags of parts already lost when the prototypes are reloaded.
            for (const auto& old : _children)
                if (old.Name == c.Name) c.Active = old.Active;
            children.push_back(std::move(c));
        }
        _children = std::move(children);
        // Slots and mask bits hold indexes into the former prototype's clips and materials, so
        // they cannot carry over.
        for (auto& s : _slots) s = Slot{};
        _fadeDuration = 0.0f;
        _animStarted = false;
        _materialMask = 0;
    }
    // This calls EnsureBound again through FindClip; the binding fields set above make that inner
    // call return early instead of recursing.
    if (!_animStarted && !DefaultClip.empty()) StartAnimation(DefaultClip, 0.0f, 1.0f, 0.0f);
    return true;
}

int CrowdInstance::FindClip(std::string_view clip) {
    if (!EnsureBound()) return -1;
    return _manager->FindClip(_proto, clip);
}

// Clip must not be negative, or it would match free slots. The result is -1 only when all four
// slots are taken, which the callers here cannot reach: with slots playing {3, 5, free, free},
// clip 5 gives 1 and clip 7 gives 2.
int CrowdInstance::SlotFor(int clip, uint32_t takenMask) {
    int best = -1;
    for (int i = 0; i < MAX_BLEND; ++i)
        if (_slots[static_cast<size_t>(i)].Clip == clip && !(takenMask & (1u << i))) return i;
    for (int i = 0; i < MAX_BLEND; ++i) {
        if (takenMask & (1u << i)) continue;
        const Slot& s = _slots[static_cast<size_t>(i)];
        if (s.Clip < 0) return i;
        if (best < 0 || s.Weight < _slots[static_cast<size_t>(best)].Weight) best = i;
    }
    return best;
}

// Expects every slot's To to be set already. Fading from the current weight lets a new fade
// interrupt a running one without a jump.
void CrowdInstance::BeginFade(float transitionTime) {
    for (auto& s : _slots) s.From = s.Weight;
    if (transitionTime > 0.0f) {
        _fadeElapsed = 0.0f;
        _fadeDuration = transitionTime;
        return;
    }
    // Also cancels a fade in progress, which would otherwise have Advance overwrite the weights
    // set here.
    _fadeDuration = 0.0f;
    for (auto& s : _slots) {
        s.Weight = s.To;
        if (s.To <= 0.0f) s = Slot{};
    }
}

void CrowdInstance::StartAnimation(std::string_view clip, float startTime, float speed, float transitionTime) {
    int index = FindClip(clip);
    if (index < 0) {
        Log::Warning("[crowd] " + Owner().Path() + ": no clip '" + std::string(clip) + "' in prototype '" + Prototype +
                     "'");
        return;
    }
    StartAnimation(index, startTime, speed, transitionTime);
}

void CrowdInstance::StartAnimation(int clip, float startTime, float speed, float transitionTime) {
    if (!EnsureBound() || clip < 0 || clip >= _manager->ClipCount(_proto)) return;
    _animStarted = true;
    int i = SlotFor(clip, 0);
    Slot& s = _slots[static_cast<size_t>(i)];
    if (s.Clip != clip) {
        // A stolen slot gives up its weight at once; with four slots that is the faintest one.
        s = Slot{};
        s.Clip = clip;
        s.Time = startTime >= 0.0f ? startTime : 0.0f;
    } else if (startTime >= 0.0f) {
        s.Time = startTime;
    }
    s.Speed = speed;
    // Starting B over A with a 0.5 s transition targets B at 1 and A at 0; after 0.25 s both weigh
    // 0.5, and at 0.5 s A's slot is freed.
    for (auto& o : _slots) o.To = &o == &s ? 1.0f : 0.0f;
    BeginFade(transitionTime);
}

void CrowdInstance::StartBlend(const std::array<float, MAX_BLEND>& weights, const std::array<int, MAX_BLEND>& clips,
                               float transitionTime) {
    if (!EnsureBound()) return;
    uint32_t taken = 0;
    for (int k = 0; k < MAX_BLEND; ++k) {
        int clip = clips[static_cast<size_t>(k)];
        float w = weights[static_cast<size_t>(k)];
        if (clip < 0 || clip >= _manager->ClipCount(_proto) || w <= 0.0f) continue;
        int i = SlotFor(clip, taken);
        Slot& s = _slots[static_cast<size_t>(i)];
        if (s.Clip != clip) {
            s = Slot{};
            s.Clip = clip;
        }
        s.To = w;
        // Keeps later entries from reusing this slot, so a clip listed twice gets two slots.
        taken |= 1u << i;
    }
    // With no usable entry, whatever is playing goes on untouched.
    if (!taken) return;
    _animStarted = true;
    for (int i = 0; i < MAX_BLEND; ++i)
        if (!(taken & (1u << i))) _slots[static_cast<size_t>(i)].To = 0.0f;
    BeginFade(transitionTime);
}

void CrowdInstance::StartBlend(const std::array<float, MAX_BLEND>& weights,
                               std::initializer_list<std::string_view> clips, float transitionTime) {
    std::array<int, MAX_BLEND> indices{-1, -1, -1, -1};
    size_t k = 0;
    for (std::string_view c : clips) {
        if (k == MAX_BLEND) break;
        // Empty and unknown names still use up a position, so each weight stays paired with its
        // own clip.
        indices[k++] = c.empty() ? -1 : FindClip(c);
    }
    StartBlend(weights, indices, transitionTime);
}

// Judges by target, not current weight, so the answer changes as soon as a fade begins; on a tie
// the earlier slot wins.
int CrowdInstance::CurrentClip() const {
    int best = -1;
    float bestTo = 0.0f;
    for (const auto& s : _slots)
        if (s.Clip >= 0 && s.To > bestTo) best = s.Clip, bestTo = s.To;
    return best;
}

// The time is not wrapped to the clip's length; it keeps growing while a clip loops.
float CrowdInstance::ClipTime(int clip) const {
    for (const auto& s : _slots)
        if (s.Clip == clip && clip >= 0) return s.Time;
    return -1.0f;
}

float CrowdInstance::ClipWeight(int clip) const {
    for (const auto& s : _slots)
        if (s.Clip == clip && clip >= 0) return s.Weight;
    return 0.0f;
}

void CrowdInstance::Advance(float dt) {
    // Speed scales clip time only. Fades below run on plain dt, so they still finish when Speed is
    // 0.
    const float step = dt * Speed;
    for (auto& s : _slots)
        if (s.Clip >= 0) s.Time += step * s.Speed;
    if (_fadeDuration <= 0.0f) return;
    _fadeElapsed += dt;
    float a = std::min(_fadeElapsed / _fadeDuration, 1.0f);
    for (auto& s : _slots) s.Weight = s.From + (s.To - s.From) * a;
    if (a >= 1.0f) {
        _fadeDuration = 0.0f;
        for (auto& s : _slots)
            if (s.To <= 0.0f) s = Slot{};
    }
}

// Indexes follow Children(). This does not bind, so before the first binding the list is empty and
// the call does nothing.
void CrowdInstance::SetChildActive(size_t index, bool active) {
    if (index < _children.size()) _children[index].Active = active;
}

bool CrowdInstance::SetChildActiveContaining(std::string_view text, bool active) {
    EnsureBound();
    for (auto& c : _children)
        if (c.Name.find(text) != std::string::npos) {
            c.Active = active;
            return true;
        }
    return false;
}

void CrowdInstance::SetAllChildrenActive(bool active) {
    EnsureBound();
    for (auto& c : _children) c.Active = active;
}

bool CrowdInstance::SetMaterialColor(std::string_view material, const Color& color) {
    if (!EnsureBound()) return false;
    int m = _manager->FindMaterial(_proto, material);
    // The colour array and mask cover MAX_MATERIALS entries; the manager gives parts with later
    // materials no override index.
    if (m < 0 || m >= MAX_MATERIALS) return false;
    _materialColors[static_cast<size_t>(m)] = color.ToVec4();
    _materialMask |= 1u << m;
    return true;
}

} // namespace engine
