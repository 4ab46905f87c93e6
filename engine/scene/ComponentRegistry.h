#pragma once
#include "engine/core/Color.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"
#include "engine/scene/Layers.h"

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

// A field's current value in its content form, for tools; empty for kinds without one.
// Callable like a function; the JSON it returns is built in the registry's .cpp, so headers
// that register fields need only the forward declarations.
class FieldSaver {
public:
    using Write = std::function<void(const void* self, nlohmann::json& out)>;
    FieldSaver() = default;
    FieldSaver(std::nullptr_t) {}
    explicit FieldSaver(Write write) : _write(std::move(write)) {}
    explicit operator bool() const { return static_cast<bool>(_write); }
    nlohmann::json operator()(const void* self) const;

private:
    Write _write;
};

struct FieldInfo {
    std::string Name;
    std::string Kind; // for messages and tools
    std::function<bool(void* self, const nlohmann::json& value, LoadContext& ctx, std::string& error)> Load;
    FieldSaver Save = nullptr;
    // Only for a field registered as Required: false while content has left it unset.
    std::function<bool(const void* self)> IsSet;
};

// Marks a reference or path field that the component cannot do without (TypeInfo::UnsetRequired).
inline constexpr struct RequiredField {
} Required{};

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
    // The names of the Required fields left unset, those of registered bases first.
    std::vector<std::string> UnsetRequired(const void* self) const;
};

class EnumNames {
public:
    template <class E> static void Register(std::initializer_list<std::pair<const char*, E>> names) {
        auto& table = Table()[std::type_index(typeid(E))];
        for (auto& [n, v] : names) table.emplace_back(n, static_cast<long long>(v));
    }
    template <class E> static bool Parse(std::string_view name, E& out) {
        long long v = 0;
        if (!Parse(std::type_index(typeid(E)), name, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    template <class E> static std::string NameOf(E value) {
        return NameOf(std::type_index(typeid(E)), static_cast<long long>(value));
    }
    static bool Parse(std::type_index type, std::string_view name, long long& out);
    // The registered name, or the number when the value has none.
    static std::string NameOf(std::type_index type, long long value);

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
//
// FieldTraits<T> gives KIND, static bool Load(T&, const json&, LoadContext&, std::string& error)
// and, for kinds with a written form, static void Save(const T&, nlohmann::json& out). The code
// that reads and writes JSON lives in .cpp files: the templates here only hand values over to
// it, so that the 200-odd files registering components never parse the JSON library.

// Each kind's own JSON work, done once in the registry's .cpp.
bool LoadIntegerValue(const nlohmann::json& j, long long lowest, unsigned long long highest, unsigned long long& bits,
                      std::string& err);
void SaveIntegerValue(long long value, nlohmann::json& out);
void SaveUnsignedValue(unsigned long long value, nlohmann::json& out);
bool LoadNumberValue(const nlohmann::json& j, double& out);
void SaveNumberValue(double value, nlohmann::json& out);
bool LoadEnumValue(std::type_index type, const nlohmann::json& j, long long& out, std::string& err);
void SaveEnumValue(std::type_index type, long long value, nlohmann::json& out);
bool LoadRecordValue(std::type_index type, void* record, const nlohmann::json& j, LoadContext& ctx, std::string& err);
void SaveRecordValue(std::type_index type, const void* record, nlohmann::json& out);
// A reference is an object path resolved once the whole file exists, or null: bind(nullptr) at once.
bool LoadReferenceValue(const nlohmann::json& j, LoadContext& ctx, std::function<bool(GameObject*)> bind);
void SaveComponentPath(const Component* component, nlohmann::json& out);
// "(kind)": how a value without a written form shows inside a list.
void SaveKindName(const char* kind, nlohmann::json& out);

// A list seen without its element type.
struct ListAccess {
    void* List;
    const char* ElementKind;
    void (*Reset)(void* list, size_t count);
    bool (*LoadAt)(void* list, size_t i, const nlohmann::json& j, LoadContext& ctx, std::string& err);
};
bool LoadListValue(const ListAccess& list, const nlohmann::json& j, LoadContext& ctx, std::string& err);
void SaveListValue(const void* list, size_t count, void (*saveAt)(const void* list, size_t i, nlohmann::json& out),
                   nlohmann::json& out);

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T, class> struct FieldTraits {
    // Any other class type is a nested record registered with RegisterRecord. An asset field
    // (a shared pointer) lands here only when its kind's header is not included: without this
    // check it would build and then fail to load in some builds only.
    static_assert(!IsSharedPtr<T>::value, "include the header that declares this asset field's FieldTraits");
    static constexpr const char* KIND = "record";
    static bool Load(T& field, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        return LoadRecordValue(std::type_index(typeid(T)), &field, j, ctx, err);
    }
    static void Save(const T& field, nlohmann::json& out) { SaveRecordValue(std::type_index(typeid(T)), &field, out); }
};

template <> struct FieldTraits<bool> {
    static constexpr const char* KIND = "bool";
    static bool Load(bool& f, const nlohmann::json& j, LoadContext&, std::string&);
    static void Save(bool f, nlohmann::json& out);
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* KIND = "int";
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string& err) {
        unsigned long long bits = 0;
        if (!LoadIntegerValue(j, static_cast<long long>(std::numeric_limits<T>::min()),
                              static_cast<unsigned long long>(std::numeric_limits<T>::max()), bits, err))
            return false;
        f = static_cast<T>(bits);
        return true;
    }
    static void Save(const T& f, nlohmann::json& out) {
        if constexpr (std::is_unsigned_v<T>) SaveUnsignedValue(f, out);
        else SaveIntegerValue(f, out);
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* KIND = "float";
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string&) {
        double v = 0;
        if (!LoadNumberValue(j, v)) return false;
        f = static_cast<T>(v);
        return true;
    }
    static void Save(const T& f, nlohmann::json& out) { SaveNumberValue(static_cast<double>(f), out); }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* KIND = "enum name";
    static bool Load(T& f, const nlohmann::json& j, LoadContext&, std::string& err) {
        long long v = 0;
        if (!LoadEnumValue(std::type_index(typeid(T)), j, v, err)) return false;
        f = static_cast<T>(v);
        return true;
    }
    static void Save(const T& f, nlohmann::json& out) {
        SaveEnumValue(std::type_index(typeid(T)), static_cast<long long>(f), out);
    }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* KIND = "string";
    static bool Load(std::string& f, const nlohmann::json& j, LoadContext&, std::string&);
    static void Save(const std::string& f, nlohmann::json& out);
};

bool LoadFloats(const nlohmann::json& j, float* out, int count);
nlohmann::json SaveFloats(const float* values, int count);

template <> struct FieldTraits<glm::vec2> {
    static constexpr const char* KIND = "vector of 2";
    static bool Load(glm::vec2& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 2);
    }
    static void Save(const glm::vec2& f, nlohmann::json& out);
};
template <> struct FieldTraits<glm::vec3> {
    static constexpr const char* KIND = "vector of 3";
    static bool Load(glm::vec3& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 3);
    }
    static void Save(const glm::vec3& f, nlohmann::json& out);
};
template <> struct FieldTraits<glm::vec4> {
    static constexpr const char* KIND = "vector of 4";
    static bool Load(glm::vec4& f, const nlohmann::json& j, LoadContext&, std::string&) {
        return LoadFloats(j, &f.x, 4);
    }
    static void Save(const glm::vec4& f, nlohmann::json& out);
};
template <> struct FieldTraits<glm::quat> {
    static constexpr const char* KIND = "Euler angles";
    static bool Load(glm::quat& f, const nlohmann::json& j, LoadContext&, std::string&);
    static void Save(const glm::quat& f, nlohmann::json& out);
};
template <> struct FieldTraits<Color> {
    static constexpr const char* KIND = "colour";
    static bool Load(Color& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Save(const Color& f, nlohmann::json& out);
};
template <> struct FieldTraits<LayerMask> {
    static constexpr const char* KIND = "layer names";
    static bool Load(LayerMask& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Save(const LayerMask& f, nlohmann::json& out);
};
template <> struct FieldTraits<TemplateRef> {
    static constexpr const char* KIND = "template path";
    static bool Load(TemplateRef& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Save(const TemplateRef& f, nlohmann::json& out);
};
template <> struct FieldTraits<AssetPath> {
    static constexpr const char* KIND = "resource path";
    static bool Load(AssetPath& f, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Save(const AssetPath& f, nlohmann::json& out);
};

template <> struct FieldTraits<CallList> {
    static constexpr const char* KIND = "list of calls";
    static bool Load(CallList& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Save(const CallList& f, nlohmann::json& out);
};
// The entries of a call list with their types and methods bound, targets not yet resolved;
// error names every entry left out.
bool ParseCallList(const nlohmann::json& j, CallList& out, std::string& error);
// The path of an object for a saved reference, or null when it is none or no longer lives.
nlohmann::json SaveObjectPath(const GameObject* object);
nlohmann::json SaveComponentPath(const Component* component);
nlohmann::json SaveTransformPath(const Transform* transform);

template <> struct FieldTraits<GameObject*> {
    static constexpr const char* KIND = "object path";
    static bool Load(GameObject*& f, const nlohmann::json& j, LoadContext& ctx, std::string&);
    static void Save(GameObject* const& f, nlohmann::json& out);
};

// A transform reference is written as the path of its object.
template <> struct FieldTraits<Transform*> {
    static constexpr const char* KIND = "object path";
    static bool Load(Transform*& f, const nlohmann::json& j, LoadContext& ctx, std::string&);
    static void Save(Transform* const& f, nlohmann::json& out);
};

template <class T> struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* KIND = "component path";
    static bool Load(T*& f, const nlohmann::json& j, LoadContext& ctx, std::string&) {
        return LoadReferenceValue(j, ctx, [&f](GameObject* o) {
            f = o ? o->GetComponent<T>() : nullptr;
            return f != nullptr;
        });
    }
    static void Save(T* const& f, nlohmann::json& out) { SaveComponentPath(f, out); }
};

template <class M>
concept SavedField = requires(const M& m, nlohmann::json& out) {
    FieldTraits<M>::Save(m, out);
};

// A field kind without a written form shows as its kind name.
template <class M> void SaveField(const M& value, nlohmann::json& out) {
    if constexpr (SavedField<M>) FieldTraits<M>::Save(value, out);
    else SaveKindName(FieldTraits<M>::KIND, out);
}

template <class T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* KIND = "list";
    static bool Load(std::vector<T>& f, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        const ListAccess list{&f, FieldTraits<T>::KIND,
                              [](void* l, size_t count) {
                                  auto& v = *static_cast<std::vector<T>*>(l);
                                  v.clear();
                                  v.resize(count); // sized before any element registers a reference into it
                              },
                              [](void* l, size_t i, const nlohmann::json& e, LoadContext& c, std::string& er) {
                                  return FieldTraits<T>::Load((*static_cast<std::vector<T>*>(l))[i], e, c, er);
                              }};
        return LoadListValue(list, j, ctx, err);
    }
    static void Save(const std::vector<T>& f, nlohmann::json& out) {
        SaveListValue(
            &f, f.size(),
            [](const void* l, size_t i, nlohmann::json& e) {
                SaveField((*static_cast<const std::vector<T>*>(l))[i], e);
            },
            out);
    }
};

// ---------------------------------------------------------------- registration

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M> TypeBuilder& Field(std::string name, M T::*member) {
        _info.Fields.push_back({std::move(name), FieldTraits<M>::KIND,
                                [member](void* self, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
                                    return FieldTraits<M>::Load(static_cast<T*>(self)->*member, j, ctx, err);
                                },
                                nullptr, nullptr});
        if constexpr (SavedField<M>)
            _info.Fields.back().Save = FieldSaver([member](const void* self, nlohmann::json& out) {
                FieldTraits<M>::Save(static_cast<const T*>(self)->*member, out);
            });
        return *this;
    }
    // A reference (null when unset) or a template or resource path (empty when unset) that the
    // component needs.
    template <class M> TypeBuilder& Field(std::string name, M T::*member, RequiredField) {
        Field(std::move(name), member);
        _info.Fields.back().IsSet = [member](const void* self) {
            const M& value = static_cast<const T*>(self)->*member;
            if constexpr (std::is_pointer_v<M>) return value != nullptr;
            else return !value.Empty();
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
                                nullptr, nullptr});
        if constexpr (SavedField<V>)
            _info.Fields.back().Save = FieldSaver([getter](const void* self, nlohmann::json& out) {
                FieldTraits<V>::Save((static_cast<const T*>(self)->*getter)(), out);
            });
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
