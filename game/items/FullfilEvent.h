#pragma once
#include "engine/scene/CallList.h"
#include "engine/scene/FieldKinds.h"

// A parameterless event whose listeners are calls bound in content.
class FullfilEvent : public engine::CallList {};

namespace engine {

template <> struct FieldTraits<FullfilEvent> {
    static constexpr const char* KIND = "list of calls";
    static bool Load(FullfilEvent& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
};

} // namespace engine
