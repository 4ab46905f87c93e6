/*
 * Keeps the program-wide shader values in three tables, for floats, vectors and textures, and
 * teaches the resource and content code to handle textures. Setters add or overwrite an entry by
 * name, getters fall back to zero or null, and the renderer reads the tables directly. A texture
 * made here carries its path and no pixels.
 */
#include "engine/render/Shader.h"
#include "engine/core/Statics.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

struct Globals {
    Shader::Table<float> floats;
    Shader::Table<glm::vec4> vectors;
    Shader::Table<std::shared_ptr<Texture>> textures;
};

Globals& G() {
    static Globals g;
    return g;
}

template <class V> void Put(Shader::Table<V>& table, std::string_view name, V value) {
    // The table's transparent hash lets a string_view be looked up as it is, so a key string is
    // built just when the name is new.
    auto it = table.find(name);
    if (it != table.end()) it->second = std::move(value);
    else table.emplace(std::string(name), std::move(value));
}

template <class V> V Read(const Shader::Table<V>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? V{} : it->second;
}

std::shared_ptr<Asset> LoadTexture(std::string_view path) {
    // Checks that an image exists, trying .png before .jpg, without opening it. The stored path is
    // the one asked for, without the extension.
    if (!Resources::Find(path, {".png", ".jpg"})) return nullptr;
    auto t = std::make_shared<Texture>();
    t->Path = std::string(path);
    return t;
}

} // namespace

void Shader::SetGlobalFloat(std::string_view name, float value) { Put(G().floats, name, value); }
void Shader::SetGlobalVector(std::string_view name, const glm::vec4& value) { Put(G().vectors, name, value); }
// Lands in the vector table, so a colour and a vector of the same name overwrite each other, and
// HasGlobalVector answers true for a colour.
void Shader::SetGlobalColor(std::string_view name, const Color& value) { Put(G().vectors, name, value.ToVec4()); }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(G().textures, name, std::move(value));
}

float Shader::GetGlobalFloat(std::string_view name) { return Read(G().floats, name); }
glm::vec4 Shader::GetGlobalVector(std::string_view name) {
    auto it = G().vectors.find(name);
    return it == G().vectors.end() ? glm::vec4(0.0f) : it->second;
}
Color Shader::GetGlobalColor(std::string_view name) {
    glm::vec4 v = GetGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) { return Read(G().textures, name); }
// Tells a value set to 0 from one that was not set, which the getter cannot do. In the same way
// HasGlobalTexture is true for a name set to null.
bool Shader::HasGlobalFloat(std::string_view name) { return G().floats.find(name) != G().floats.end(); }
bool Shader::HasGlobalVector(std::string_view name) { return G().vectors.find(name) != G().vectors.end(); }
bool Shader::HasGlobalTexture(std::string_view name) { return G().textures.find(name) != G().textures.end(); }

void Shader::ResetGlobals() {
    G().floats.clear();
    G().vectors.clear();
    G().textures.clear();
}

// These return the live tables, not copies: later setters and ResetGlobals show through the
// reference.
const Shader::Table<float>& Shader::GlobalFloats() { return G().floats; }
const Shader::Table<glm::vec4>& Shader::GlobalVectors() { return G().vectors; }
const Shader::Table<std::shared_ptr<Texture>>& Shader::GlobalTextures() { return G().textures; }

bool FieldTraits<std::shared_ptr<Texture>>::Load(std::shared_ptr<Texture>& f, const nlohmann::json& j, LoadContext&,
                                                 std::string& err) {
    // An explicit null in content clears the field and counts as success.
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    // Overwrites the field before the check, so a failed load leaves it null, whereas a value that
    // is not a string leaves it untouched.
    f = Resources::Load<Texture>(j.get<std::string>());
    if (!f) {
        err = "no texture '" + j.get<std::string>() + "'";
        return false;
    }
    return true;
}

DM_REGISTER(Texture) { Resources::RegisterLoader<Texture>(LoadTexture); }

} // namespace engine

DM_RESET_STATICS(&engine::Shader::ResetGlobals);
