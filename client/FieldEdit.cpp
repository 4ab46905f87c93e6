/*
 * Writes one component field from JSON text: the registry supplies the type and the field, the
 * field's own loader stores the parsed value, and references are resolved last. Each failure
 * returns false with a reason in error.
 */
#include "client/DevTools.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <typeindex>

namespace client {

// Shared by the inspector and by QA scripts, so it is built where the developer tools are not.
bool SetFieldFromJson(engine::Component& component, std::string_view field, std::string_view json, std::string& error) {
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(component)));
    if (!type || !type->SelfOf) {
        error = "the component type is not registered";
        return false;
    }
    void* self = type->SelfOf(&component);
    const engine::FieldInfo* f = type->FindField(field, self);
    if (!f) {
        error = "no field '" + std::string(field) + "' on " + type->Name;
        return false;
    }
    // With exceptions switched off by the last argument, malformed text gives a discarded value
    // instead of a throw.
    auto value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        error = "not JSON";
        return false;
    }
    engine::LoadContext ctx;
    ctx.File = "inspector";
    ctx.ObjectPath = component.Owner().Path();
    ctx.Roots.push_back(&component.GetTransform().Root().Owner());
    error.clear();
    if (!f->Load(self, value, ctx, error)) {
        // A loader that gives no reason of its own gets one made from the field's kind.
        if (error.empty()) error = "expected " + f->Kind;
        return false;
    }
    ctx.ResolveRefs();
    if (ctx.Errors > 0) {
        error = "the reference did not resolve";
        return false;
    }
    return true;
}

} // namespace client
