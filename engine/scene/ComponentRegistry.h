#pragma once
#include "engine/core/Color.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"
#include "engine/scene/Layers.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
struct LoadContext;

struct FieldInfo {
    std::string Name;
    std::string Kind; // for messages and tools
    std::function<bool(void* self, const nlohmann::json& value, LoadContext& ctx, std::string& error)> Load;
    // The current value in its content form, for tools; empty for kinds without one.
    std::function<nlohmann::json(const void* self)> Save = nullptr;
};

// A method content can call by name (see CallList).
struct MethodInfo {
    std::string Name;
    CallArgKind Arg = CallArgKind::None;
    // The argument has already been fitted to Arg.
    std::function<void(Component* self, const CallArg& arg)> Call;
};

// The registered description of a component or record type: its name, fields and methods.
struct TypeInfo {
    std::string Name;
    std::type_index Type = std::type_index(typeid(void));
    std::vector<FieldInfo> Fields;
    std::vector<MethodInfo> Methods;
    // Set for components: makes a fresh instance.
    std::function<std::unique_ptr<Component>()> Create;
    // From a component to the address its fields are relative to.
    std::function<void*(Component*)> SelfOf;
    // Fields of a registered base type, looked up lazily (registration order is free).
    std::type_index BaseType = std::type_index(typeid(void));
    std::function<void*(void*)> ToBase;

    // The field and the address to load it into; nullptr when the type has no such field.
    const FieldInfo* FindField(std::string_view name, void*& self) const;
    // The method here or on a registered base; nullptr when there is none.
    const MethodInfo* FindMethod(std::string_view name) const;
    // True when this is the type or one of its registered bases.
    bool IsOrDerivesFrom(const TypeInfo& other) const;
    // Every field with the address it is relative to, those of registered bases first.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void* self)>& visit) const;
    // All fields in their content form, as one JSON object.
    nlohmann::json SaveFields(const void* self) const;
};

class EnumNames {
public:
    template <class E> static void Register(std::initializer_list<std::pair<const char*, E>> names) {
        auto& table = Table()[std::type_index(typeid(E))];
        for (auto& [n, v] : names) table.emplace_back(n, static_cast<long long>(v));
    }
    template <class E> static bool Parse(std::string_view name, E& out) {
        auto it = Table().find(std::type_index(typeid(E)));
        if (it == Table().end()) return false;
        for (auto& [n, v] : it->second)
            if (n == name) {
                out = static_cast<E>(v);
                return true;
            }
        return false;
    }
    template <class E> static std::string NameOf(E value) {
        auto it = Table().find(std::type_index(typeid(E)));
        if (it != Table().end())
            for (auto& [n, v] : it->second)
                if (v == static_cast<long long>(value)) return n;
        return std::to_string(static_cast<long long>(value));
    }

private:
    static std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>>& Table();
};

class ComponentRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const std::string& NameOf(const Component& c);
    static std::vector<std::string> Names();
    static TypeInfo& Add(TypeInfo info);
};

// Reference fields are resolved after the whole file has been built.
struct LoadContext {
    std::string File;
    std::string ObjectPath;
    std::vector<GameObject*> Roots;
    // The object whose fields are loading: "" or "." in a reference means it.
    GameObject* Object = nullptr;
    struct PendingRef {
        std::string Path;
        std::string Where;
        std::function<bool(GameObject*)> Bind;
        GameObject* Self = nullptr;
    };
    std::vector<PendingRef> Refs;
    int Errors = 0;

    void Error(const std::string& message);
    void AddRef(const std::string& path, std::function<bool(GameObject*)> bind, const std::string& field);
    GameObject* FindPath(std::string_view path) const;
    void ResolveRefs();
};

bool LoadRecordFields(const TypeInfo& type, void* self, const nlohmann::json& value, LoadContext& ctx,
                      std::string& error);
std::string JsonKindName(const nlohmann::json& j);

// ---------------------------------------------------------------- field kinds

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T, class> struct FieldTraits {
    // Any other class type is a nested record registered with RegisterRecord. An asset field
    // (a shared pointer) lands here only when its kind's header is not included: without this
    // check it would build and then fail to load in some builds only.
    static_assert(!IsSharedPtr<T>::value, "include the header that declares this asset field's FieldTraits");
    static constexpr const char* KIND = "record";
    static bool Load(T& field, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        const TypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(T)));
        if (!type) {
            err = "record type is not registered";
            return false;
        }
        if (!j.is_object()) {
            err = "expected a record object, got " + JsonKindName(j);
            return false;
        }
        return LoadRecordFields(*type, &field, j, ctx, err);
    }
    static nlohmann::json Save(const T& field) {
        const TypeInfo* type = ComponentRegistry::Find(std::type_index(typeid(T)));
        return type ? type->SaveFields(&field) : nlohmann::json(nullptr);
    }
};

template <> struct FieldTraits<bool> {
    static constexpr const char* KIND = "bool";
    static nlohmann::json Save(bool f) { return f; }
    static bool Load(bool& f, const nlohmann::json& j, LoadContext&, std::string&) {
        if (!j.is_boolean()) return false;
        f = j.get<bool>();
        return true;
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* KIND = "int";
    static nlohmann::json Save(const T& f) { return f; }
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) return false;
        // A number the field cannot hold is refused rather than wrapped.
        bool fits = j.is_number_unsigned()
                        ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                        : j.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                              (std::is_unsigned_v<T> ||
                               j.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max()));
        if (!fits) {
            err = "number " + j.dump() + " is out of range";
            return false;
        }
        f = j.get<T>();
        return true;
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* KIND = "float";
    static nlohmann::json Save(const T& f) { return f; }
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string&) {
        if (!j.is_number()) return false;
        f = j.get<T>();
        return true;
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* KIND = "enum name";
    static nlohmann::json Save(const T& f) { return EnumNames::NameOf(f); }
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (j.is_number_integer()) {
            f = static_cast<T>(j.get<long long>());
            return true;
        }
        if (!j.is_string()) return false;
        if (!EnumNames::Parse(j.get<std::string>(), f)) {
            err = "unknown value '" + j.get<std::string>() + "'";
            return false;
        }
        return true;
    }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* KIND = "string";
    static nlohmann::json Save(const std::string& f) { return f; }
    static bool Load(std::string& f, const nlohmann::json& j, LoadContext&, std::string&) {
        if (!j.is_string()) return false;
        f = j.get<std::string>();
        return true;
    }
};

bool LoadFloats(const nlohmann::json& j, float* out, int count);
nlohmann::json SaveFloats(const float* values, int count);

template <> struct FieldTraits<glm::vec2> {
    static constexpr const char* KIND = "vector of 2";
    static nlohmann::json Save(const glm::vec2& f) { return {f.x, f.y}; }
    static bool Load(glm::vec2& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 2);
    }
};
template <> struct FieldTraits<glm::vec3> {
    static constexpr const char* KIND = "vector of 3";
    static nlohmann::json Save(const glm::vec3& f) { return {f.x, f.y, f.z}; }
    static bool Load(glm::vec3& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 3);
    }
};
template <> struct FieldTraits<glm::vec4> {
    static constexpr const char* KIND = "vector of 4";
    static nlohmann::json Save(const glm::vec4& f) { return {f.x, f.y, f.z, f.w}; }
    static bool Load(glm::vec4& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 4);
    }
};
template <> struct FieldTraits<glm::quat> {
    static constexpr const char* KIND = "Euler angles";
    static bool Load(glm::quat& f, const nlohmann::json& j, LoadContext&, std::string&);
    static nlohmann::json Save(const glm::quat& f);
};
template <> struct FieldTraits<Color> {
    static constexpr const char* KIND = "colour";
    static nlohmann::json Save(const Color& f) { return {f.r, f.g, f.b, f.a}; }
    static bool Load(Color& f, const nlohmann::json& j, LoadContext&, std::string& err);
};
template <> struct FieldTraits<LayerMask> {
    static constexpr const char* KIND = "layer names";
    static bool Load(LayerMask& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Save(const LayerMask& f);
};
template <> struct FieldTraits<TemplateRef> {
    static constexpr const char* KIND = "template path";
    static bool Load(TemplateRef& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Save(const TemplateRef& f);
};
template <> struct FieldTraits<AssetPath> {
    static constexpr const char* KIND = "resource path";
    static bool Load(AssetPath& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Save(const AssetPath& f);
};

template <> struct FieldTraits<CallList> {
    static constexpr const char* KIND = "list of calls";
    static bool Load(CallList& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static nlohmann::json Save(const CallList& f);
};
// The entries of a call list with their types and methods bound, targets not yet resolved;
// error names every entry left out.
bool ParseCallList(const nlohmann::json& j, CallList& out, std::string& error);
// The path of an object for a saved reference, or null when it is none or no longer lives.
nlohmann::json SaveObjectPath(const GameObject* object);
nlohmann::json SaveComponentPath(const Component* component);
nlohmann::json SaveTransformPath(const Transform* transform);

// A reference field holds an object path, or null for none. The path is resolved once the whole
// level exists; bind then sets the field from the object found and says whether it fits.
template <class P, class Bind> bool LoadReference(P*& f, const nlohmann::json& j, LoadContext& ctx, Bind bind) {
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    ctx.AddRef(j.get<std::string>(), std::move(bind), ctx.ObjectPath);
    return true;
}

template <> struct FieldTraits<GameObject*> {
    static constexpr const char* KIND = "object path";
    static bool Load(GameObject*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
        return LoadReference(f, j, ctx, [&f](GameObject* o) {
            f = o;
            return true;
        });
    }
    static nlohmann::json Save(GameObject* const& f) { return SaveObjectPath(f); }
};

// A transform reference is written as the path of its object.
template <> struct FieldTraits<Transform*> {
    static constexpr const char* KIND = "object path";
    static bool Load(Transform*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
        return LoadReference(f, j, ctx, [&f](GameObject* o) {
            f = &o->GetTransform();
            return true;
        });
    }
    static nlohmann::json Save(Transform* const& f) { return SaveTransformPath(f); }
};

template <class T> struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* KIND = "component path";
    static bool Load(T*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
        return LoadReference(f, j, ctx, [&f](GameObject* o) {
            f = o->GetComponent<T>();
            return f != nullptr;
        });
    }
    static nlohmann::json Save(T* const& f) { return SaveComponentPath(f); }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* KIND = "list";
    static bool Load(std::vector<T>& f, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return false;
        f.clear();
        f.resize(j.size()); // sized before any element registers a reference into it
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!FieldTraits<T>::Load(f[i], j[i], ctx, e)) {
                err = "element " + std::to_string(i) + ": " +
                      (e.empty() ? std::string("expected ") + FieldTraits<T>::KIND + ", got " + JsonKindName(j[i]) : e);
                return false;
            }
        }
        return true;
    }
    static nlohmann::json Save(const std::vector<T>& f);
};

// A field kind without a written form shows as its kind name.
template <class M> nlohmann::json SaveField(const M& value) {
    if constexpr (requires { FieldTraits<M>::Save(value); }) return FieldTraits<M>::Save(value);
    else return std::string("(") + FieldTraits<M>::KIND + ")";
}

template <class T> nlohmann::json FieldTraits<std::vector<T>>::Save(const std::vector<T>& f) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& e : f) out.push_back(SaveField(e));
    return out;
}

// ---------------------------------------------------------------- registration

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M> TypeBuilder& Field(std::string name, M T::*member) {
        _info.Fields.push_back({std::move(name), FieldTraits<M>::KIND,
                                [member](void* self, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
                                    return FieldTraits<M>::Load(static_cast<T*>(self)->*member, j, ctx, err);
                                },
                                nullptr});
        if constexpr (requires(const M& m) { FieldTraits<M>::Save(m); })
            _info.Fields.back().Save = [member](const void* self) {
                return FieldTraits<M>::Save(static_cast<const T*>(self)->*member);
            };
        return *this;
    }
    // A method content can call: void(), void(int), void(float), void(bool) or
    // void(const std::string&), on this type or a base of it.
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)()) {
        return AddMethod(std::move(name), CallArgKind::None, [fn](Component* c, const CallArg&) { (Self(c)->*fn)(); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(int)) {
        return AddMethod(std::move(name), CallArgKind::Int,
                         [fn](Component* c, const CallArg& a) { (Self(c)->*fn)(std::get<int>(a)); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(float)) {
        return AddMethod(std::move(name), CallArgKind::Float,
                         [fn](Component* c, const CallArg& a) { (Self(c)->*fn)(std::get<float>(a)); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(bool)) {
        return AddMethod(std::move(name), CallArgKind::Bool,
                         [fn](Component* c, const CallArg& a) { (Self(c)->*fn)(std::get<bool>(a)); });
    }
    template <class C> TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&)) {
        return AddMethod(std::move(name), CallArgKind::String,
                         [fn](Component* c, const CallArg& a) { (Self(c)->*fn)(std::get<std::string>(a)); });
    }
    // A value behind a getter and a setter (the setter keeps it valid); loads like a field.
    template <class R, class A> TypeBuilder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(A)) {
        using V = std::decay_t<R>;
        _info.Fields.push_back({std::move(name), FieldTraits<V>::KIND,
                                [setter](void* self, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
                                    V value{};
                                    if (!FieldTraits<V>::Load(value, j, ctx, err)) return false;
                                    (static_cast<T*>(self)->*setter)(value);
                                    return true;
                                },
                                nullptr});
        if constexpr (requires(const V& v) { FieldTraits<V>::Save(v); })
            _info.Fields.back().Save = [getter](const void* self) {
                return FieldTraits<V>::Save((static_cast<const T*>(self)->*getter)());
            };
        return *this;
    }
    // The fields of a registered base class apply to this type too.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info.BaseType = std::type_index(typeid(B));
        _info.ToBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        return *this;
    }

private:
    static T* Self(Component* c) {
        static_assert(std::is_base_of_v<Component, T>, "methods are called on components");
        return static_cast<T*>(c);
    }
    TypeBuilder& AddMethod(std::string name, CallArgKind arg, std::function<void(Component*, const CallArg&)> call) {
        _info.Methods.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }

    TypeInfo& _info;
};

template <class T> TypeBuilder<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.Name = std::move(name);
    info.Type = std::type_index(typeid(T));
    info.Create = [] { return std::unique_ptr<Component>(new T()); };
    info.SelfOf = [](Component* c) -> void* { return static_cast<T*>(c); };
    return TypeBuilder<T>(ComponentRegistry::Add(std::move(info)));
}

template <class T> TypeBuilder<T> RegisterRecord(std::string name) {
    TypeInfo info;
    info.Name = std::move(name);
    info.Type = std::type_index(typeid(T));
    return TypeBuilder<T>(ComponentRegistry::Add(std::move(info)));
}

} // namespace engine

// Runs a registration block once at program start: DM_REGISTER(GameLoader) { RegisterComponent<...>(...); }
#define DM_REGISTER_CAT2(a, b) a##b
#define DM_REGISTER_CAT(a, b) DM_REGISTER_CAT2(a, b)
#define DM_REGISTER(Name)                                                                                              \
    static void DM_REGISTER_CAT(DmRegister_, Name)();                                                                  \
    [[maybe_unused]] static const bool DM_REGISTER_CAT(dmRegistered_, Name) =                                          \
        (DM_REGISTER_CAT(DmRegister_, Name)(), true);                                                                  \
    static void DM_REGISTER_CAT(DmRegister_, Name)()
