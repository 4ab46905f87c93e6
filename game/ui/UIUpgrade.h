#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

// One card of the upgrade offer: the kind's icon and description. Choosing the card takes its
// kind for the rest of the level.
class UIUpgrade : public engine::Component {
public:
    engine::Image* Icon = nullptr;
    engine::Text* Label = nullptr;
    engine::Button* Selector = nullptr;
    engine::AssetPath UpgradeIcons; // given by the canvas

    void Set(const std::string& skill);
    // Takes the card's kind for the rest of the level (LevelUpgrades).
    void Apply();
    const std::string& Skill() const { return _skill; }
    // The kind the card offers (the field "Skill", as the inspector shows and edits it).
    std::string _skill;

    // The description of a known kind with its green amount; none for any other name.
    static std::optional<std::string> GetDescriptionFor(const std::string& skill);
    static std::string GetUpgrade(const std::string& text);
    // The signed change from a to b, empty when they are equal.
    static std::string GetUpgrade(float a, float b);
};
