#pragma once
#include "engine/scene/FieldKinds.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

struct Sprite;
class SpriteAtlas;

enum class ImageType {
    Simple, // the sprite stretched over the box (or fitted, with PreserveAspect)
    Sliced, // the sprite's borders kept, the middle stretched (rounded panels)
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A sprite of an atlas, or a plain colour when there is no sprite, over the element's box.
// A fill shows a part of it: from the left (horizontal), from the bottom (vertical) or
// clockwise from the top (radial), as much as FillAmount, which the image keeps in [0, 1].
class Image : public Graphic {
public:
    AssetPath Atlas;    // "UI/Skin" for content/UI/Skin.atlas.json
    std::string Sprite; // a sprite name in the atlas; empty for a plain colour
    ImageType Type = ImageType::Simple;
    bool PreserveAspect = false;
    FillMethod Fill = FillMethod::None;
    bool FillInverted = false; // from the right, the top, or counter-clockwise

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // Shows the named sprite of an atlas (a blank image when it has none).
    void SetSprite(const SpriteAtlas* atlas, std::string_view name);
    void SetSprite(const engine::Sprite* sprite, const SpriteAtlas* atlas);
    // The sprite drawn, nullptr for none (plain colour or a name not in the atlas).
    const engine::Sprite* CurrentSprite();
    const SpriteAtlas* CurrentAtlas();

    void Populate(UiPainter& painter, UiRect box, float pixelScale) override;

private:
    void Resolve();
    float _fillAmount = 1.0f;
    const SpriteAtlas* _atlas = nullptr;
    const engine::Sprite* _sprite = nullptr;
    std::string _resolvedAtlas, _resolvedSprite;
    bool _resolved = false, _blank = false;
};

} // namespace engine
