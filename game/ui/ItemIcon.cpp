/*
 * Resolves an icon path to a sprite in two tries: the atlas named by the path, then the default
 * skin under a shortened name.
 */
#include "game/ui/ItemIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cctype>

bool ItemIcon::Apply(engine::Image* image, const std::string& iconPath) {
    if (!image) return false;
    size_t slash = iconPath.rfind('/');
    // Without a slash, or with only a leading one, there is no atlas to name.
    if (slash != std::string::npos && slash > 0) {
        std::string atlasPath = iconPath.substr(0, slash), name = iconPath.substr(slash + 1);
        const engine::SpriteAtlas* atlas = engine::SpriteAtlas::Get(atlasPath);
        if (atlas && atlas->Find(name)) {
            image->SetSprite(atlas, name);
            return true;
        }
    }
    std::string name = slash == std::string::npos ? iconPath : iconPath.substr(slash + 1);
    if (name.rfind("Item", 0) == 0) name = name.substr(4);
    // Taking unsigned char matters: tolower must not get a negative value.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const engine::SpriteAtlas* skin = engine::SpriteAtlas::Get(SKIN);
    const engine::Sprite* sprite = skin ? skin->Find(name) : nullptr;
    // Set even when null, so an earlier picture does not linger.
    image->SetSprite(sprite, skin);
    return sprite != nullptr;
}
