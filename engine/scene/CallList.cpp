/*
 * Binds method names written in content to registered component types and runs them on scene
 * objects. An entry comes from Add in code or from ParseCallList in JSON, and both run
 * BoundCall::Bind before storing it, so it has its type and method records and a fitting argument.
 * Loading leaves the target as a path that LoadContext resolves after the objects exist. Invoke
 * then uses the stored target, while InvokeFrom looks the path up from a given root; both end in
 * Call.
 */
#include "engine/scene/CallList.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {

const char* CallArgKindName(CallArgKind kind) {
    switch (kind) {
    case CallArgKind::None: return "no argument";
    case CallArgKind::Int: return "an int";
    case CallArgKind::Float: return "a float";
    case CallArgKind::Bool: return "a bool";
    case CallArgKind::String: return "a string";
    }
    return "?";
}

namespace {

// The cast works because CallArgKind lists its values in the order of the CallArg alternatives:
// index 0 is None, index 4 is String. Change both together.
CallArgKind KindOf(const CallArg& arg) { return static_cast<CallArgKind>(arg.index()); }

std::string Describe(const BoundCall& call) {
    std::string where = call.Path;
    if (where.empty())
        if (GameObject* o = call.Target.Get()) where = o->Path();
    return "'" + where + "' " + call.Type + "." + call.Method;
}

void ReportOnce(const BoundCall& call, const std::string& why) {
    // Reported belongs to the entry, so its first failure silences later ones, whatever their
    // reason and whichever root they came from.
    if (call.Reported) return;
    call.Reported = true;
    Log::Error("[calls] " + Describe(call) + ": " + why);
}

} // namespace

// MethodOf is non-null only after a successful bind, which is how Call recognises a usable entry.
// It is cleared first so that binding again with a bad type leaves no old method behind.
bool BoundCall::Bind(std::string& error) {
    TypeOf = ComponentRegistry::Find(Type);
    MethodOf = nullptr;
    if (!TypeOf) {
        error = "unknown component type '" + Type + "'";
        return false;
    }
    MethodOf = TypeOf->FindMethod(Method);
    if (!MethodOf) {
        error = "no method '" + Method + "' on " + Type;
        return false;
    }
    const CallArgKind want = MethodOf->Arg;
    const CallArgKind got = KindOf(Arg);
    // Content that writes 3 for a float method gives an int, stored from here on as 3.0f. No other
    // conversion is made: a float for an int method is refused.
    if (want == CallArgKind::Float && got == CallArgKind::Int) Arg = static_cast<float>(std::get<int>(Arg));
    else if (want != got) {
        error = Type + "." + Method + " takes " + CallArgKindName(want) + ", given " + CallArgKindName(got);
        MethodOf = nullptr;
        return false;
    }
    return true;
}

bool CallList::Add(GameObject* target, std::string type, std::string method, CallArg arg) {
    BoundCall call;
    call.Type = std::move(type);
    call.Method = std::move(method);
    call.Arg = std::move(arg);
    call.Target = target;
    std::string error;
    if (!call.Bind(error)) {
        Log::Error("[calls] " + (target ? target->Path() : std::string("(no target)")) + ": " + error);
        return false;
    }
    Calls.push_back(std::move(call));
    return true;
}

Component* CallList::FindComponent(const GameObject& object, const TypeInfo& type) {
    for (auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        // The lookup uses the component's real class, so one whose own class is not registered
        // does not match, even if its base is.
        const TypeInfo* t = ComponentRegistry::Find(std::type_index(typeid(*c)));
        if (t && t->IsOrDerivesFrom(type)) return c.get();
    }
    return nullptr;
}

void CallList::Call(const BoundCall& call, GameObject* target) {
    if (!call.MethodOf) return ReportOnce(call, "the call was never bound");
    if (!target || target->IsDestroyed()) return ReportOnce(call, "no target object");
    Component* c = FindComponent(*target, *call.TypeOf);
    if (!c) return ReportOnce(call, "the object has no " + call.Type);
    call.MethodOf->Call(c, call.Arg);
}

// By index, up to the size at the start: a call may add to the list it was raised from
// (the new calls run from the next raise) or clear it.
void CallList::Invoke() const {
    const size_t n = Calls.size();
    for (size_t i = 0; i < n && i < Calls.size(); ++i) Call(Calls[i], Calls[i].Target.Get());
}

void CallList::InvokeFrom(GameObject& root) const {
    Ref<GameObject> keep(&root);
    const size_t n = Calls.size();
    for (size_t i = 0; i < n && i < Calls.size(); ++i) {
        // An earlier call may have destroyed root, so it is asked for again each time; once it is
        // gone, the remaining entries are reported as having no target.
        GameObject* r = keep.Get();
        const std::string& path = Calls[i].Path;
        GameObject* target = nullptr;
        if (r) {
            if (path.empty() || path == ".") target = r;
            else if (Transform* t = r->GetTransform().Find(path)) target = &t->Owner();
        }
        Call(Calls[i], target);
    }
}

// ---------------------------------------------------------------- content

namespace {

bool ParseArg(const nlohmann::json& j, CallArg& out, std::string& error) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        // JSON integers come signed or unsigned, and each is compared in its own type so that a
        // huge unsigned value cannot wrap into range. 3000000000 is refused because it is above
        // 2147483647.
        bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <=
                                                 static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                           : j.get<long long>() >= std::numeric_limits<int>::min() &&
                                                 j.get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) {
            error = "argument " + j.dump() + " is out of range";
            return false;
        }
        out = j.get<int>();
    } else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_null()) out = std::monostate{};
    else {
        error = "an argument must be an int, a float, a bool or a string, got " + JsonKindName(j);
        return false;
    }
    return true;
}

bool ParseCall(const nlohmann::json& j, BoundCall& out, std::string& error) {
    if (!j.is_object()) {
        error = "a call must be an object, got " + JsonKindName(j);
        return false;
    }
    // Checking the keys first means the string reads below cannot meet a wrong kind, and turns a
    // misspelt key such as "args" into an error instead of a dropped argument.
    for (auto& [key, v] : j.items()) {
        if (key == "target" || key == "type" || key == "method") {
            if (!v.is_string()) {
                error = "'" + key + "' must be a string";
                return false;
            }
        } else if (key != "arg") {
            error = "unknown call key '" + key + "'";
            return false;
        }
    }
    if (!j.contains("type") || !j.contains("method")) {
        error = "a call needs a \"type\" and a \"method\"";
        return false;
    }
    out.Path = j.value("target", std::string());
    out.Type = j["type"].get<std::string>();
    out.Method = j["method"].get<std::string>();
    if (auto it = j.find("arg"); it != j.end() && !ParseArg(*it, out.Arg, error)) return false;
    return out.Bind(error);
}

} // namespace

// error must be empty on entry, because the result is read from it at the end. Good entries are
// kept when others fail: with the second of three bad, Calls holds two, error starts with "call 1:
// " and the result is false.
bool ParseCallList(const nlohmann::json& j, CallList& out, std::string& error) {
    out.Calls.clear();
    if (!j.is_array()) {
        error = "expected a list of calls, got " + JsonKindName(j);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        BoundCall call;
        std::string e;
        if (!ParseCall(j[i], call, e)) {
            error += (error.empty() ? "" : "; ") + std::string("call ") + std::to_string(i) + ": " + e;
            continue;
        }
        out.Calls.push_back(std::move(call));
    }
    return error.empty();
}

void FieldTraits<CallList>::Save(const CallList& f, nlohmann::json& out) {
    out = nlohmann::json::array();
    for (const BoundCall& call : f.Calls) {
        nlohmann::json entry = {
            {"target", call.Path.empty() ? SaveObjectPath(call.Target.Get()) : nlohmann::json(call.Path)},
            {"type", call.Type},
            {"method", call.Method}};
        std::visit(
            [&entry](const auto& arg) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(arg)>, std::monostate>) entry["arg"] = arg;
            },
            call.Arg);
        out.push_back(std::move(entry));
    }
}

// The callbacks keep the address of f and an index, so f must stay where it is and its Calls
// unchanged until ResolveRefs has run.
bool FieldTraits<CallList>::Load(CallList& f, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return false;
    const bool ok = ParseCallList(j, f, err);
    // Entries are in place now, so each target binds by index once the file is built.
    for (size_t i = 0; i < f.Calls.size(); ++i) {
        ctx.AddRef(
            f.Calls[i].Path,
            [&f, i](GameObject* o) {
                BoundCall& call = f.Calls[i];
                // ResolveRefs passes only a found object, so o is not null; false here becomes its
                // error about a missing component.
                if (!CallList::FindComponent(*o, *call.TypeOf)) return false;
                call.Target = o;
                return true;
            },
            ctx.ObjectPath);
    }
    return ok;
}

} // namespace engine
