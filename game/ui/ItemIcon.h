#pragma once
#include <string>

namespace engine {
class Image;
}

// An item's icon path names an atlas and a sprite in it: "UI/Skin/fuel" is the sprite "fuel" of
// the atlas "UI/Skin". A path whose atlas does not hold it falls back to the default skin's
// sprite named after the item ("Sprites/Items/ItemFuel" shows the skin's "fuel"), so an item
// never shows an empty box where the skin has its picture.
class ItemIcon {
public:
    static constexpr const char* SKIN = "UI/Skin";
    // Shows the icon on the image; false (and a blank image) when neither form finds a sprite.
    static bool Apply(engine::Image* image, const std::string& iconPath);
};
