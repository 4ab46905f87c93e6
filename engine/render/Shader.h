#pragma once
#include "engine/core/Color.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldKinds.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// An image of the resource folder (.png or .jpg); headless only the path is kept.
class Texture : public Asset {};

// A texture field in content is its resource path.
template <> struct FieldTraits<std::shared_ptr<Texture>> {
    static constexpr const char* KIND = "texture path";
    static bool Load(std::shared_ptr<Texture>& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
};

// Values every material can read, by property name. Colours and vectors share one
// table, as shaders see both as four floats. Unset values read as zero / none.
class Shader {
public:
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);

    static float GetGlobalFloat(std::string_view name);
    static glm::vec4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static bool HasGlobalFloat(std::string_view name);
    static bool HasGlobalVector(std::string_view name);
    static bool HasGlobalTexture(std::string_view name);

    static void ResetGlobals();

    // For the renderer: everything set so far.
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V> using Table = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
    static const Table<float>& GlobalFloats();
    static const Table<glm::vec4>& GlobalVectors();
    static const Table<std::shared_ptr<Texture>>& GlobalTextures();
};

} // namespace engine
