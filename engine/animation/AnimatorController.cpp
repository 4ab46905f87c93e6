/*
 * Turns controller JSON into layers of states and transitions whose names are already resolved to
 * indices, so playback compares integers. FromJson hands each layer to ParseLayer, which fills it
 * in place and adds trigger names to the one list the whole controller shares. The first error
 * ends parsing with a message and a null result, while a clip that cannot be found is only logged.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/log/Log.h"
#include "engine/model/AssetCache.h"
#include "engine/model/JsonAsset.h"

namespace engine {

namespace {

// The value is not read; the constant exists for its initialiser, which registers the loader
// during static initialisation.
[[maybe_unused]] const bool g_controllerLoader = RegisterJsonAssetLoader<AnimatorController>("[animation]");

// A missing key and a value of the wrong type read the same, as an empty string, and Num returns
// its fallback for both. Such mistakes are reported only where ParseLayer requires a value.
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
float Num(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// States are read first because the default state and the transitions look up their names in
// layer.States. On failure the layer stays half filled, and FromJson drops the whole controller.
bool ParseLayer(const nlohmann::json& lj, AnimatorController& c, AnimatorLayer& layer, std::string& error) {
    layer.Name = Str(lj, "name");
    layer.Weight = Num(lj, "weight", 1.0f);
    if (auto it = lj.find("parts"); it != lj.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_string()) layer.Parts.push_back(p.get<std::string>());
    auto states = lj.find("states");
    if (states == lj.end() || !states->is_array() || states->empty()) {
        error = "a layer needs a list of states";
        return false;
    }
    for (const auto& sj : *states) {
        AnimatorState s;
        s.Name = Str(sj, "name");
        s.ClipPath = Str(sj, "clip");
        s.Speed = Num(sj, "speed", 1.0f);
        if (s.Name.empty()) {
            error = "every state needs a name";
            return false;
        }
        // FindState returns the first match, so a second state of the same name could not be
        // reached by name.
        if (layer.FindState(s.Name) >= 0) {
            error = "state '" + s.Name + "' is defined twice";
            return false;
        }
        // A missing clip leaves the state playable (the parts stay at rest) but is logged.
        if (!s.ClipPath.empty()) s.Clip = AnimationClip::Get(s.ClipPath);
        if (!s.Clip) Log::Warning("[animation] state '" + s.Name + "' has no clip ('" + s.ClipPath + "')");
        layer.States.push_back(std::move(s));
    }
    std::string def = Str(lj, "default");
    // Without a name the first state is the default, which exists because an empty list was
    // refused above.
    layer.DefaultState = def.empty() ? 0 : layer.FindState(def);
    if (layer.DefaultState < 0) {
        error = "default state '" + def + "' is not a state";
        return false;
    }
    if (auto ts = lj.find("transitions"); ts != lj.end() && ts->is_array()) {
        for (const auto& tj : *ts) {
            AnimatorTransition t;
            std::string from = Str(tj, "from"), to = Str(tj, "to");
            // An index of -1 stands for any state but also for a failed lookup, so the check below
            // goes back to the text to tell them apart. "Any" is taken as the keyword even if a
            // state has that name.
            t.From = from.empty() || from == "Any" ? -1 : layer.FindState(from);
            t.To = layer.FindState(to);
            if ((t.From < 0 && !(from.empty() || from == "Any")) || t.To < 0) {
                error = "transition '" + from + "' -> '" + to + "' names an unknown state";
                return false;
            }
            t.Trigger = Str(tj, "trigger");
            t.ExitTime = Num(tj, "exitTime", -1.0f);
            t.Duration = Num(tj, "duration", 0.0f);
            // With neither condition the transition would fire as soon as its source state was
            // checked.
            if (t.Trigger.empty() && t.ExitTime < 0.0f) {
                error = "transition '" + from + "' -> '" + to + "' needs a trigger or an exit time";
                return false;
            }
            if (!t.Trigger.empty()) {
                t.TriggerIndex = c.FindTrigger(t.Trigger);
                if (t.TriggerIndex < 0) {
                    // Taken before the push, so it is the index of the new entry: with two
                    // triggers known, the third gets 2. Later uses of the name, in this layer or
                    // another, find the same index.
                    t.TriggerIndex = static_cast<int>(c.Triggers.size());
                    c.Triggers.push_back(t.Trigger);
                }
            }
            layer.Transitions.push_back(std::move(t));
        }
    }
    return true;
}

} // namespace

int AnimatorLayer::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < Triggers.size(); ++i)
        if (Triggers[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a controller must be an object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    auto layers = j.find("layers");
    if (layers == j.end()) {
        c->Layers.emplace_back();
        if (!ParseLayer(j, *c, c->Layers.back(), error)) return nullptr;
        return c;
    }
    if (!layers->is_array() || layers->empty()) {
        error = "\"layers\" must be a non-empty list";
        return nullptr;
    }
    for (const auto& lj : *layers) {
        // Added before parsing, so on an error size() - 1 is the index of the failing layer; the
        // second one reports as layer 1. The reference from back() stays valid because ParseLayer
        // grows the controller's Triggers, not its Layers.
        c->Layers.emplace_back();
        if (!ParseLayer(lj, *c, c->Layers.back(), error)) {
            error = "layer " + std::to_string(c->Layers.size() - 1) + ": " + error;
            return nullptr;
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Get(std::string_view path) {
    return AssetCache<AnimatorController>::Get(path);
}

} // namespace engine
