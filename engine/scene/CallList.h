#pragma once
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
struct MethodInfo;
struct TypeInfo;

// The argument of a bound call: none, or one int, float, bool or string.
using CallArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class CallArgKind { None, Int, Float, Bool, String };
const char* CallArgKindName(CallArgKind kind);

// One method of a component on an object, with its argument. Type and method are checked
// when the call is made (added or loaded), so a bad one never reaches Invoke.
struct BoundCall {
    std::string Path; // as written in content; "" when added from code
    std::string Type;
    std::string Method;
    CallArg Arg;
    Ref<GameObject> Target;
    const TypeInfo* TypeOf = nullptr;
    const MethodInfo* MethodOf = nullptr;
    mutable bool Reported = false; // a failing call is logged once, not every time

    // Looks up type and method and fits the argument to the method (an int for a float);
    // false with the reason when they do not fit.
    bool Bind(std::string& error);
};

// Calls bound in content: a button's click, a trigger's event, a clip event, a feedback step.
// Content: [{"target": "Root/Child", "type": "Animator", "method": "SetTrigger", "arg": "Die"}]
// ("arg" optional; "" or "." targets the object that holds the list).
class CallList {
public:
    std::vector<BoundCall> Calls;

    bool Empty() const { return Calls.empty(); }
    size_t Size() const { return Calls.size(); }
    void Clear() { Calls.clear(); }
    // False (and logged) when the type, method or argument does not fit; nothing is added then.
    bool Add(GameObject* target, std::string type, std::string method, CallArg arg = {});
    // Calls every entry in order. A missing target, component or method is logged once per
    // entry and skipped.
    void Invoke() const;
    // For lists kept in shared assets (clip events): each path is looked up from root
    // ("" or "." is root itself) at the time of the call.
    void InvokeFrom(GameObject& root) const;

    // The component of the call's type on an object (a derived type counts), or nullptr.
    static Component* FindComponent(const GameObject& object, const TypeInfo& type);

private:
    static void Call(const BoundCall& call, GameObject* target);
};

} // namespace engine
