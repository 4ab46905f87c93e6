#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One named picture inside an atlas texture.
struct Sprite {
    std::string Name;
    glm::vec2 Size{0.0f};  // pixels
    glm::vec2 UvMin{0.0f}; // texture coordinates, v = 0 at the top row
    glm::vec2 UvMax{0.0f};
    glm::vec4 Border{0.0f}; // pixels kept unscaled by sliced images: left, bottom, right, top
};

// Named sprites in one texture: content/NAME.atlas.json beside its PNG.
//   {"texture": "UI/Skin", "width": 512, "height": 512,
//    "sprites": {"button": {"rect": [x, y, w, h], "border": [l, b, r, t]}}}
// rect is in pixels from the top-left corner of the texture.
class SpriteAtlas {
public:
    // Loaded once by resource path and kept for the program run; nullptr (logged once) when
    // the file is missing or broken.
    static const SpriteAtlas* Get(std::string_view path);
    static std::unique_ptr<SpriteAtlas> Parse(std::string path, std::string_view json, std::string& error);

    const std::string& Path() const { return _path; }
    const std::string& TexturePath() const { return _texture; }
    glm::vec2 TextureSize() const { return _textureSize; }
    // nullptr when there is no sprite of that name.
    const Sprite* Find(std::string_view name) const;
    size_t Count() const { return _sprites.size(); }

private:
    std::string _path, _texture;
    glm::vec2 _textureSize{0.0f};
    std::unordered_map<std::string, Sprite> _sprites;
};

} // namespace engine
