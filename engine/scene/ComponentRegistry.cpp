/*
 * Keeps the records of registered types and uses them to load and save fields as JSON. A record
 * load goes from LoadRecordValue to LoadRecordFields, which finds the field for a key, in the type
 * or its bases, and runs that field's loader. References to scene objects cannot be bound at that
 * point, so their loaders queue them in the LoadContext, and ResolveRefs binds them once the
 * objects exist. A loader that returns false with an empty error text means the JSON was of the
 * wrong kind, and the caller words the message.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/ColorText.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// types owns the records through unique_ptr so that their addresses hold while the vector grows;
// both maps, and BoundCall::TypeOf, point straight at them.
struct RegistryData {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
RegistryData& Data() {
    // Built on the first call, so types can register during static initialisation whatever the
    // order in which source files are initialised.
    static RegistryData data;
    return data;
}
} // namespace

std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>>& EnumNames::Table() {
    static std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>> table;
    return table;
}

bool EnumNames::Parse(std::type_index type, std::string_view name, long long& out) {
    auto it = Table().find(type);
    if (it == Table().end()) return false;
    for (auto& [n, v] : it->second)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

// When two names share a value, the first one in the table is returned. A value without a name
// comes back as its digits.
std::string EnumNames::NameOf(std::type_index type, long long value) {
    auto it = Table().find(type);
    if (it != Table().end())
        for (auto& [n, v] : it->second)
            if (v == value) return n;
    return std::to_string(value);
}

// Registering a name or type again redirects the maps to the new record, while the old one stays
// in types, so pointers to it remain valid and Names lists both.
TypeInfo& ComponentRegistry::Add(TypeInfo info) {
    auto& d = Data();
    d.types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = d.types.back().get();
    d.byName[t->Name] = t;
    d.byType[t->Type] = t;
    return *t;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto& d = Data();
    auto it = d.byName.find(std::string(name));
    return it == d.byName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto& d = Data();
    auto it = d.byType.find(type);
    return it == d.byType.end() ? nullptr : it->second;
}

// typeid on a polymorphic reference gives the object's real class, not Component. The empty string
// is static because a reference to it is returned.
const std::string& ComponentRegistry::NameOf(const Component& c) {
    static const std::string none;
    const TypeInfo* t = Find(std::type_index(typeid(c)));
    return t ? t->Name : none;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& t : Data().types) out.push_back(t->Name);
    return out;
}

// self goes in as the address of this type's object and comes out as the address of the class that
// declares the field, which can differ for a base. It changes only when the field is found in a
// base. Own fields are searched first, so one with the same name as a base field hides it.
const FieldInfo* TypeInfo::FindField(std::string_view name, void*& self) const {
    for (auto& f : Fields)
        if (f.Name == name) return &f;
    if (BaseType != std::type_index(typeid(void))) {
        if (const TypeInfo* base = ComponentRegistry::Find(BaseType)) {
            void* baseSelf = ToBase(self);
            if (const FieldInfo* f = base->FindField(name, baseSelf)) {
                self = baseSelf;
                return f;
            }
        }
    }
    return nullptr;
}

// Walks up the bases until one has the method; a BaseType of void, or a base that is not
// registered, ends the walk.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t;) {
        for (auto& m : t->Methods)
            if (m.Name == name) return &m;
        t = t->BaseType != std::type_index(typeid(void)) ? ComponentRegistry::Find(t->BaseType) : nullptr;
    }
    return nullptr;
}

bool TypeInfo::IsOrDerivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t;) {
        if (t == &other) return true;
        t = t->BaseType != std::type_index(typeid(void)) ? ComponentRegistry::Find(t->BaseType) : nullptr;
    }
    return false;
}

// Base fields come first, and each field is visited with the address of the class that declares
// it. In SaveFields this order lets a derived field overwrite a base field of the same name, so
// the saved value is the one FindField would pick.
void TypeInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& visit) const {
    if (BaseType != std::type_index(typeid(void)))
        if (const TypeInfo* base = ComponentRegistry::Find(BaseType)) base->ForEachField(ToBase(self), visit);
    for (auto& f : Fields) visit(f, self);
}

nlohmann::json FieldSaver::operator()(const void* self) const {
    nlohmann::json out;
    _write(self, out);
    return out;
}

nlohmann::json TypeInfo::SaveFields(const void* self) const {
    nlohmann::json out = nlohmann::json::object();
    // Saving only reads; the visitor takes a mutable address because loading shares it.
    ForEachField(const_cast<void*>(self), [&out](const FieldInfo& f, void* at) {
        if (f.Save) out[f.Name] = f.Save(at);
    });
    return out;
}

std::vector<std::string> TypeInfo::UnsetRequired(const void* self) const {
    std::vector<std::string> unset;
    ForEachField(const_cast<void*>(self), [&unset](const FieldInfo& f, void* at) {
        if (f.IsSet && !f.IsSet(at)) unset.push_back(f.Name);
    });
    return unset;
}

std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
    }
}

bool LoadRecordFields(const TypeInfo& type, void* self, const nlohmann::json& value, LoadContext& ctx,
                      std::string& error) {
    // Field errors are reported one by one; the rest of the record still loads.
    (void)error;
    // The loop follows the keys in the JSON, so a field that is not mentioned keeps the value it
    // had.
    for (auto& [key, v] : value.items()) {
        // Starts from self again for each key, because FindField may have moved it to a base.
        void* target = self;
        const FieldInfo* f = type.FindField(key, target);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.Name);
            continue;
        }
        std::string err;
        if (!f->Load(target, v, ctx, err)) {
            ctx.Error("field '" + key + "' of " + type.Name + ": " +
                      (err.empty() ? "expected " + f->Kind + ", got " + JsonKindName(v) : err));
        }
    }
    return true;
}

bool LoadFloats(const nlohmann::json& j, float* out, int count) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) return false;
    // All elements are checked before the first is written, so [1, "x", 3] leaves out untouched.
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
    }
    for (int i = 0; i < count; ++i) out[i] = j[i].get<float>();
    return true;
}

nlohmann::json SaveFloats(const float* values, int count) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) out.push_back(values[i]);
    return out;
}

// ---------------------------------------------------------------- field kinds

bool LoadIntegerValue(const nlohmann::json& j, long long lowest, unsigned long long highest, unsigned long long& bits,
                      std::string& err) {
    if (!j.is_number_integer()) return false;
    // A number the field cannot hold is refused rather than wrapped.
    bool fits;
    // With limits of -128 and 127, a parsed 200 is unsigned and above highest, so it is refused;
    // -5 is signed and fits.
    if (j.is_number_unsigned()) {
        bits = j.get<unsigned long long>();
        fits = bits <= highest;
    } else {
        const long long v = j.get<long long>();
        // -1 becomes all ones, the two's complement pattern, so narrowing bits to a signed field
        // gives -1 back.
        bits = static_cast<unsigned long long>(v);
        // The sign is tested before the cast, since a negative value cast to unsigned becomes a
        // huge number that would fail the upper bound.
        fits = v >= lowest && (v < 0 || static_cast<unsigned long long>(v) <= highest);
    }
    if (!fits) err = "number " + j.dump() + " is out of range";
    return fits;
}
void SaveIntegerValue(long long value, nlohmann::json& out) { out = value; }
void SaveUnsignedValue(unsigned long long value, nlohmann::json& out) { out = value; }

bool LoadNumberValue(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}
void SaveNumberValue(double value, nlohmann::json& out) { out = value; }

bool LoadEnumValue(std::type_index type, const nlohmann::json& j, long long& out, std::string& err) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (!j.is_string()) return false;
    if (!EnumNames::Parse(type, j.get<std::string>(), out)) {
        err = "unknown value '" + j.get<std::string>() + "'";
        return false;
    }
    return true;
}
void SaveEnumValue(std::type_index type, long long value, nlohmann::json& out) { out = EnumNames::NameOf(type, value); }

bool LoadRecordValue(std::type_index type, void* record, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    const TypeInfo* info = ComponentRegistry::Find(type);
    if (!info) {
        err = "record type is not registered";
        return false;
    }
    if (!j.is_object()) {
        err = "expected a record object, got " + JsonKindName(j);
        return false;
    }
    return LoadRecordFields(*info, record, j, ctx, err);
}
void SaveRecordValue(std::type_index type, const void* record, nlohmann::json& out) {
    const TypeInfo* info = ComponentRegistry::Find(type);
    out = info ? info->SaveFields(record) : nlohmann::json(nullptr);
}

bool LoadReferenceValue(const nlohmann::json& j, LoadContext& ctx, std::function<bool(GameObject*)> bind) {
    if (j.is_null()) {
        // null clears the reference at once, unlike "", which ResolveRefs reads as the object
        // itself.
        bind(nullptr);
        return true;
    }
    if (!j.is_string()) return false;
    // The target may come later in the file than this reference, so it is bound after the build.
    // The callbacks for GameObject* and Transform* fields hold the field's address, so the field
    // must not move until then.
    ctx.AddRef(j.get<std::string>(), std::move(bind), ctx.ObjectPath);
    return true;
}

void SaveKindName(const char* kind, nlohmann::json& out) { out = std::string("(") + kind + ")"; }

bool LoadListValue(const ListAccess& list, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return false;
    // The list is given its full size before an element loads, because reference elements queue
    // their own address; growing it in between could leave those pointing at old storage.
    list.Reset(list.List, j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string e;
        if (!list.LoadAt(list.List, i, j[i], ctx, e)) {
            err = "element " + std::to_string(i) + ": " +
                  (e.empty() ? std::string("expected ") + list.ElementKind + ", got " + JsonKindName(j[i]) : e);
            return false;
        }
    }
    return true;
}
void SaveListValue(const void* list, size_t count, void (*saveAt)(const void* list, size_t i, nlohmann::json& out),
                   nlohmann::json& out) {
    out = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) {
        nlohmann::json e;
        saveAt(list, i, e);
        out.push_back(std::move(e));
    }
}

bool FieldTraits<bool>::Load(bool& f, const nlohmann::json& j, LoadContext&, std::string&) {
    if (!j.is_boolean()) return false;
    f = j.get<bool>();
    return true;
}
void FieldTraits<bool>::Save(bool f, nlohmann::json& out) { out = f; }

bool FieldTraits<std::string>::Load(std::string& f, const nlohmann::json& j, LoadContext&, std::string&) {
    if (!j.is_string()) return false;
    f = j.get<std::string>();
    return true;
}
void FieldTraits<std::string>::Save(const std::string& f, nlohmann::json& out) { out = f; }

void FieldTraits<glm::vec2>::Save(const glm::vec2& f, nlohmann::json& out) { out = SaveFloats(&f.x, 2); }
void FieldTraits<glm::vec3>::Save(const glm::vec3& f, nlohmann::json& out) { out = SaveFloats(&f.x, 3); }
void FieldTraits<glm::vec4>::Save(const glm::vec4& f, nlohmann::json& out) { out = SaveFloats(&f.x, 4); }
void FieldTraits<Color>::Save(const Color& f, nlohmann::json& out) { out = {f.r, f.g, f.b, f.a}; }

void FieldTraits<glm::quat>::Save(const glm::quat& f, nlohmann::json& out) {
    // Content holds a rotation as three Euler angles, which Load turns back with Transform::Euler;
    // the four quaternion numbers are not written.
    glm::vec3 e = Transform::ToEuler(f);
    out = SaveFloats(&e.x, 3);
}

static nlohmann::json SaveLayerMask(const LayerMask& f) {
    nlohmann::json out = nlohmann::json::array();
    // With layers 0 and 2 set, two names are written, or the number 5 if either has no name; Load
    // accepts both forms.
    for (int layer = 0; layer < 32; ++layer)
        if (f.Contains(layer)) {
            const std::string& name = Layers::LayerToName(layer);
            if (name.empty()) return f.Bits; // a layer without a name: only the bits say it
            out.push_back(name);
        }
    return out;
}
void FieldTraits<LayerMask>::Save(const LayerMask& f, nlohmann::json& out) { out = SaveLayerMask(f); }

void FieldTraits<TemplateRef>::Save(const TemplateRef& f, nlohmann::json& out) { out = f.Path; }
void FieldTraits<AssetPath>::Save(const AssetPath& f, nlohmann::json& out) { out = f.Path; }

nlohmann::json SaveObjectPath(const GameObject* object) {
    // The pointer may outlive its object, so IsLive is asked before anything is read through it;
    // the order of these tests matters.
    if (!object || !World::HasCurrent() || !World::Current().IsLive(object) || object->IsDestroyed()) return nullptr;
    return object->Path();
}

nlohmann::json SaveComponentPath(const Component* component) {
    if (!component || !World::HasCurrent() || !World::Current().IsLive(component) || component->IsDestroyed())
        return nullptr;
    return component->Owner().Path();
}
void SaveComponentPath(const Component* component, nlohmann::json& out) { out = SaveComponentPath(component); }

nlohmann::json SaveTransformPath(const Transform* transform) {
    // The destroyed test is left to SaveObjectPath, which makes it for the owner.
    if (!transform || !World::HasCurrent() || !World::Current().IsLive(transform)) return nullptr;
    return SaveObjectPath(&transform->Owner());
}

bool FieldTraits<GameObject*>::Load(GameObject*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
    return LoadReferenceValue(j, ctx, [&f](GameObject* o) {
        f = o;
        return true;
    });
}
void FieldTraits<GameObject*>::Save(GameObject* const& f, nlohmann::json& out) { out = SaveObjectPath(f); }

bool FieldTraits<Transform*>::Load(Transform*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
    return LoadReferenceValue(j, ctx, [&f](GameObject* o) {
        f = o ? &o->GetTransform() : nullptr;
        return true;
    });
}
void FieldTraits<Transform*>::Save(Transform* const& f, nlohmann::json& out) { out = SaveTransformPath(f); }

bool FieldTraits<glm::quat>::Load(glm::quat& f, const nlohmann::json& j, LoadContext&, std::string&) {
    glm::vec3 e;
    if (!LoadFloats(j, &e.x, 3)) return false;
    f = Transform::Euler(e);
    return true;
}

bool FieldTraits<Color>::Load(Color& f, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting at 1 makes alpha optional: [1, 0, 0] gives 1, 0, 0, 1.
        float v[4] = {1, 1, 1, 1};
        if (!LoadFloats(j, v, static_cast<int>(j.size()))) return false;
        f = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (!ParseHexColor(s, f)) {
            err = "colour text must be #RRGGBB or #RRGGBBAA";
            return false;
        }
        return true;
    }
    return false;
}

bool FieldTraits<LayerMask>::Load(LayerMask& f, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (j.is_number_integer()) {
        // Keeps the low 32 bits, so -1 selects all 32 layers.
        f.Bits = static_cast<uint32_t>(j.get<long long>());
        return true;
    }
    if (!j.is_array()) return false;
    // Collected apart from f so that a failure keeps the old mask. Layers 0 and 3 give 1 | 8 = 9;
    // an empty list gives 0.
    uint32_t bits = 0;
    for (auto& e : j) {
        if (!e.is_string()) return false;
        int layer = Layers::NameToLayer(e.get<std::string>());
        if (layer < 0) {
            err = "unknown layer '" + e.get<std::string>() + "'";
            return false;
        }
        bits |= 1u << layer;
    }
    f.Bits = bits;
    return true;
}

static bool LoadPath(std::string& out, const nlohmann::json& j, std::string& err) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    std::string p = j.get<std::string>();
    // null and "" both end as an empty path, which skips the check. Only the form of the path is
    // judged; a missing file is not noticed here.
    if (!p.empty() && !Resources::IsSafePath(p)) {
        err = "path '" + p + "' leaves the resource folder";
        return false;
    }
    out = p;
    return true;
}

bool FieldTraits<TemplateRef>::Load(TemplateRef& f, const nlohmann::json& j, LoadContext&, std::string& err) {
    return LoadPath(f.Path, j, err);
}

bool FieldTraits<AssetPath>::Load(AssetPath& f, const nlohmann::json& j, LoadContext&, std::string& err) {
    return LoadPath(f.Path, j, err);
}

// ---------------------------------------------------------------- load context

void LoadContext::Error(const std::string& message) {
    // Errors keeps a count, since a message does not stop the load and the fields after it are
    // still read.
    ++Errors;
    Log::Error("[content] " + File + ": " + (ObjectPath.empty() ? std::string("(file)") : ObjectPath) + ": " + message);
}

void LoadContext::AddRef(const std::string& path, std::function<bool(GameObject*)> bind, const std::string& where) {
    // Object is stored now as the meaning of "" and ".", because the context may have moved on to
    // another object when the reference is resolved.
    Refs.push_back({path, where, std::move(bind), Object});
}

GameObject* LoadContext::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "Root/Arm/Hand" splits into "Root" and "Arm/Hand"; without a slash, rest is empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto* root : Roots) {
        if (root->Name() != first) continue;
        // Roots may share a name, so a failed search goes on with the next root.
        if (Transform* t = root->GetTransform().Find(rest)) return &t->Owner();
    }
    return nullptr;
}

// Call this after the whole tree is built and Roots is filled. A bind callback must not call
// AddRef, which would grow Refs during this loop.
void LoadContext::ResolveRefs() {
    for (auto& r : Refs) {
        GameObject* target = r.Path.empty() || r.Path == "." ? r.Self : FindPath(r.Path);
        std::string saved = ObjectPath;
        // Error prints ObjectPath, so it is set for the moment to the object that holds the
        // reference.
        ObjectPath = r.Where;
        if (!target) Error("dangling reference '" + r.Path + "'");
        else if (!r.Bind(target)) Error("reference '" + r.Path + "' has no component of the expected type");
        ObjectPath = saved;
    }
    Refs.clear();
}

} // namespace engine
