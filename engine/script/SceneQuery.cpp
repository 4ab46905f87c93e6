/*
 * Looks up scene objects, reads and writes component fields by dotted path, and dumps scenes as
 * JSON. Field access has one route: Split cuts the path, TopField finds the registered field, its
 * Save turns the whole value into JSON and Descend steps to the part wanted. Writing changes that
 * part in the JSON copy and gives the whole value to the field's Load, so the neighbouring parts
 * go along unchanged. Failed lookups, reads and writes leave a message in why.
 */
#include "engine/script/SceneQuery.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/script/Script.h"

#include <cmath>
#include <typeindex>

namespace engine::script {

GameObject* FindObject(const World& world, const std::string& path, std::string& why) {
    if (GameObject* o = world.FindByPath(path)) return o;
    std::string parent = path;
    // Cuts one segment per round until something is found. With only A in the world, "A/B/C" tries
    // "A/B", then "A", and reports /A as the nearest.
    for (auto slash = parent.rfind('/'); slash != std::string::npos; slash = parent.rfind('/')) {
        parent.resize(slash);
        if (world.FindByPath(parent)) {
            why = "no object at /" + path + " (nearest existing: /" + parent + ")";
            return nullptr;
        }
    }
    why = "no object at /" + path + " (no root object '" + path.substr(0, path.find('/')) + "')";
    return nullptr;
}

// The registry is asked for the component's runtime type, so a base class reference is enough. An
// unregistered component matches no type.
bool IsOfType(const Component& component, const TypeInfo& type) {
    const TypeInfo* t = ComponentRegistry::Find(std::type_index(typeid(component)));
    return t && t->IsOrDerivesFrom(type);
}

namespace {

// Empty parts are kept ("A..B" gives "A", "", "B") and there is at least one part, so callers may
// read parts[0] unchecked.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(path.substr(start, dot - start));
    parts.push_back(path.substr(start));
    return parts;
}

// The field's registration and the address it is relative to.
const FieldInfo* TopField(Component& component, const std::string& name, void*& self, std::string& why) {
    const TypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(component)));
    if (!type || !type->SelfOf) {
        why = "the component is not registered";
        return nullptr;
    }
    self = type->SelfOf(&component);
    const FieldInfo* f = type->FindField(name, self);
    if (!f) why = "component " + type->Name + " has no field '" + name + "'";
    else if (!f->Save) why = "field '" + name + "' cannot be read";
    // A field without Save counts as a failure, so callers can use Save on the result without a
    // test.
    return f && f->Save ? f : nullptr;
}

// Steps from a field's value into records and lists; nullptr with a message.
nlohmann::json* Descend(nlohmann::json& value, const std::vector<std::string>& parts, std::string& why) {
    nlohmann::json* at = &value;
    // parts[0] is the field itself, already resolved by TopField, so the steps begin at 1. The
    // result points into value and lives only as long as it does.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // contains comes first because operator[] on a non-const object would add the missing key.
        if (at->is_object() && at->contains(p)) {
            at = &(*at)[p];
            continue;
        }
        if (at->is_array()) {
            char* end = nullptr;
            unsigned long index = std::strtoul(p.c_str(), &end, 10);
            // "2x" fails because end stops at the x, an empty word would otherwise read as 0, and
            // "-1" wraps to a huge number that fails the size test.
            if (!p.empty() && *end == '\0' && index < at->size()) {
                at = &(*at)[index];
                continue;
            }
        }
        why = "'" + p + "' is not part of " + parts[0];
        return nullptr;
    }
    return at;
}

bool IsReference(const std::string& kind) { return kind == "object path" || kind == "component path"; }

// a is the field's value, b the script's.
bool NumbersMatch(const nlohmann::json& a, const nlohmann::json& b) {
    // The field's side picks the rule: a float 1.0 matches 1.00005, a whole 3 doesn't match
    // 3.00005.
    if (a.is_number() && b.is_number()) {
        // Float fields match within 1e-4; whole-number fields only exactly.
        if (a.is_number_float()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
        return a.get<double>() == b.get<double>();
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!NumbersMatch(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // Equal sizes plus each key of a found in b means the same set of keys. contains also
        // guards b[k], which a const object only allows for keys it has.
        if (a.size() != b.size()) return false;
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !NumbersMatch(v, b[k])) return false;
        return true;
    }
    return a == b;
}

// A script's text as JSON: "1 2 3" and "1,2,3" are lists as well as "[1, 2, 3]".
nlohmann::json ParseValue(const std::string& text, bool wantList) {
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    // A list field doesn't take a lone number as it is: "5" goes on to the rebuild below and
    // becomes [5].
    if (!v.is_discarded() && (!wantList || v.is_array())) return v;
    if (wantList) {
        std::string list = "[";
        bool gap = false;
        for (char c : text) {
            // A comma is noted only once something was written, and added before the next
            // character. So separators at the ends vanish and runs collapse: " 1,  2 " becomes
            // [1,2].
            if (c == ' ' || c == ',' || c == '\t') gap = list.size() > 1;
            else {
                if (gap) list += ',';
                gap = false;
                list += c;
            }
        }
        nlohmann::json l = nlohmann::json::parse(list + "]", nullptr, false);
        if (!l.is_discarded()) return l;
    }
    return v.is_discarded() ? nlohmann::json(text) : v;
}

} // namespace

// kind is that of the top-level field even when the path goes deeper, and is set as soon as that
// field is found; out is written only on success.
bool ReadField(Component& component, const std::string& fieldPath, nlohmann::json& out, std::string& kind,
               std::string& why) {
    auto parts = Split(fieldPath);
    void* self = nullptr;
    const FieldInfo* f = TopField(component, parts[0], self, why);
    if (!f) return false;
    kind = f->Kind;
    nlohmann::json value = f->Save(self);
    nlohmann::json* at = Descend(value, parts, why);
    if (!at) return false;
    out = std::move(*at);
    return true;
}

// Text 5 for "Offset.1" over [1, 2, 3] hands [1, 5, 3] to Load.
bool WriteField(Component& component, const std::string& fieldPath, const std::string& text, std::string& why) {
    auto parts = Split(fieldPath);
    void* self = nullptr;
    const FieldInfo* f = TopField(component, parts[0], self, why);
    if (!f) return false;
    nlohmann::json value = f->Save(self);
    nlohmann::json* at = Descend(value, parts, why);
    if (!at) return false;
    bool reference = IsReference(f->Kind);
    // The present value decides how the text is read: over a string, 5 stays "5"; over a number it
    // is parsed. A null gives no hint of a type, so it takes the text as a string.
    if (at->is_string() || at->is_null()) {
        if (text == "null") *at = nullptr;
        else *at = reference ? NormalisePath(text) : text;
    } else {
        *at = ParseValue(text, at->is_array());
    }
    GameObject& owner = component.Owner();
    LoadContext ctx;
    ctx.File = "script";
    ctx.ObjectPath = owner.Path();
    if (Scene* scene = owner.GetScene()) ctx.Roots = scene->Roots();
    std::string err;
    if (!f->Load(self, value, ctx, err)) {
        why = "cannot set " + fieldPath + " to '" + text + "': " + (err.empty() ? "expected " + f->Kind : err);
        return false;
    }
    // References are settled after Load, so a successful Load doesn't yet prove that the named
    // object exists. Errors has to be read after this step.
    ctx.ResolveRefs();
    if (ctx.Errors > 0) {
        why = "cannot set " + fieldPath + " to '" + text + "': no such object or component (see the log)";
        return false;
    }
    return true;
}

bool ValueMatches(const nlohmann::json& actual, const std::string& expected, const std::string& kind) {
    if (actual.is_string())
        return actual.get<std::string>() == (IsReference(kind) ? NormalisePath(expected) : expected);
    if (actual.is_null()) return expected == "null";
    return NumbersMatch(actual, ParseValue(expected, actual.is_array()));
}

std::string ValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Bytes that aren't valid UTF-8 are replaced, since dump would throw on them by default.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Recurses through the children. Destroyed components and children are left out, but the object
// passed in isn't tested; DumpScenes does that for the roots.
nlohmann::json DumpObject(const GameObject& object) {
    nlohmann::json out;
    out["name"] = object.Name();
    out["path"] = "/" + object.Path();
    out["tag"] = object.Tag();
    const std::string& layer = Layers::LayerToName(object.Layer());
    // A layer without a name is written as its number.
    out["layer"] = layer.empty() ? nlohmann::json(object.Layer()) : nlohmann::json(layer);
    out["active"] = object.ActiveSelf();
    out["activeInHierarchy"] = object.ActiveInHierarchy();
    const Transform& t = object.GetTransform();
    glm::vec3 p = t.LocalPosition(), r = t.LocalEulerAngles(), s = t.LocalScale();
    out["transform"] = {
        {"position", SaveFloats(&p.x, 3)}, {"rotation", SaveFloats(&r.x, 3)}, {"scale", SaveFloats(&s.x, 3)}};
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(*c)));
        nlohmann::json entry =
            type && type->SelfOf ? type->SaveFields(type->SelfOf(c.get())) : nlohmann::json::object();
        // Set after the saved fields, so a field saved under "type" or "enabled" is overwritten
        // here.
        entry["type"] = type ? type->Name : std::string("(unregistered)");
        entry["enabled"] = c->Enabled();
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* child : t.Children())
        if (!child->Owner().IsDestroyed()) children.push_back(DumpObject(child->Owner()));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json DumpScenes(const World& world) {
    nlohmann::json scenes = nlohmann::json::array();
    for (auto& scene : world.Scenes()) {
        if (scene->IsUnloading()) continue;
        nlohmann::json objects = nlohmann::json::array();
        for (const GameObject* root : scene->Roots())
            if (!root->IsDestroyed()) objects.push_back(DumpObject(*root));
        scenes.push_back(
            {{"name", scene->Name()}, {"active", scene.get() == world.ActiveScene()}, {"objects", std::move(objects)}});
    }
    return {{"scenes", std::move(scenes)}};
}

} // namespace engine::script
