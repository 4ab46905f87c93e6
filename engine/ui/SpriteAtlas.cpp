/*
 * Loads sprite atlases from JSON and hands out pointers to them and their sprites. Get looks in a
 * program-wide cache first, and on a miss reads the file and passes its text to Parse, which
 * checks each value before use and converts pixel boxes to texture coordinates. One bad sprite
 * rejects the whole atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine {

namespace {
// Reads exactly four numbers. On failure out may be partly written, so callers must not use it
// then.
bool ReadBox(const nlohmann::json& j, float out[4]) {
    if (!j.is_array() || j.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
} // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string path, std::string_view text, std::string& error) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->_path = std::move(path);
    if (!j.contains("texture") || !j["texture"].is_string()) {
        error = "no \"texture\"";
        return nullptr;
    }
    atlas->_texture = j["texture"].get<std::string>();
    // The type checks must come before get<int>, which throws on a value that is not a number.
    // Sizes of zero are refused because the sprites' boxes are divided by them.
    if (!j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
        !j["height"].is_number_integer() || j["width"].get<int>() <= 0 || j["height"].get<int>() <= 0) {
        error = "\"width\" and \"height\" must be positive integers";
        return nullptr;
    }
    atlas->_textureSize = {j["width"].get<float>(), j["height"].get<float>()};
    if (!j.contains("sprites") || !j["sprites"].is_object()) {
        error = "no \"sprites\" object";
        return nullptr;
    }
    glm::vec2 ts = atlas->_textureSize;
    for (auto& [name, s] : j["sprites"].items()) {
        float r[4], b[4] = {0, 0, 0, 0};
        // ReadBox fills r before the comparisons that follow it read r, so the order of these
        // conditions matters.
        if (!s.is_object() || !s.contains("rect") || !ReadBox(s["rect"], r) || r[2] <= 0 || r[3] <= 0 || r[0] < 0 ||
            r[1] < 0 || r[0] + r[2] > ts.x || r[1] + r[3] > ts.y) {
            error = "sprite '" + name + "': \"rect\" must be [x, y, w, h] inside the texture";
            return nullptr;
        }
        if (s.contains("border") && !ReadBox(s["border"], b)) {
            error = "sprite '" + name + "': \"border\" must be [left, bottom, right, top]";
            return nullptr;
        }
        Sprite sp;
        sp.Name = name;
        sp.Size = {r[2], r[3]};
        // In a 512 x 256 texture the rect [128, 64, 64, 32] gives UvMin (0.25, 0.25) and UvMax
        // (0.375, 0.375).
        sp.UvMin = {r[0] / ts.x, r[1] / ts.y};
        sp.UvMax = {(r[0] + r[2]) / ts.x, (r[1] + r[3]) / ts.y};
        // Negative borders count as zero. The order stays left, bottom, right, top.
        sp.Border = {std::max(b[0], 0.0f), std::max(b[1], 0.0f), std::max(b[2], 0.0f), std::max(b[3], 0.0f)};
        atlas->_sprites.emplace(name, std::move(sp));
    }
    return atlas;
}

const SpriteAtlas* SpriteAtlas::Get(std::string_view path) {
    static std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<SpriteAtlas> atlas;
    // This reason stands unless Parse runs and replaces it with its own.
    std::string text, error = "no such file";
    if (auto file = Resources::Find(std::string(path) + ".atlas", {".json"});
        file && Resources::ReadFile(*file, text, Resources::MAX_JSON_FILE_BYTES))
        atlas = Parse(std::string(path), text, error);
    if (!atlas) Log::Warning("[ui] sprite atlas '" + std::string(path) + "': " + error + "; its images are blank");
    // A failed load is stored as a null entry, so later calls return nullptr without touching the
    // disk or logging again. Entries are never removed, so the returned pointers stay valid while
    // the program runs.
    return cache.emplace(std::string(path), std::move(atlas)).first->second.get();
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    // The map is keyed by std::string without mixed lookup, so each call builds a string; callers
    // that draw often do better to keep the pointer.
    auto it = _sprites.find(std::string(name));
    return it == _sprites.end() ? nullptr : &it->second;
}

} // namespace engine
