#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class SpriteAtlas;
} // namespace engine
class MapNode;

// Names every place of the map under its ring (its kind's picture and its kind in words, "BURNT" once the fire has
// passed, "YOU ARE HERE" on the current one), on the screen canvas so the names stay legible
// whatever the map's zoom; leaves the menu's RIDE the only ride button (the marker over a chosen
// place shows its price); and opens the legend card from the menu's "?" box.
class UIMapPlaces : public engine::Component {
public:
    engine::TemplateRef Label;               // one name tag: a Text in its children, an anchor on its root
    engine::GameObject* Container = nullptr; // where the tags go (inside the menu, so they hide with it)
    engine::GameObject* Legend = nullptr;    // the legend card

    // The words a place's kind is shown with ("bridge_broken" reads BROKEN BRIDGE).
    static std::string PlaceName(const std::string& kind);
    // The picture of a place's kind in the place atlas (the unknown place's for a new kind).
    static constexpr const char* ICONS = "UI/Places";
    static const engine::SpriteAtlas* PlaceIcons();
    static std::string IconOf(const std::string& kind);

    void OpenLegend();
    void CloseLegend();
    bool LegendShown() const;
    int Labelled() const { return static_cast<int>(_tags.size()); }
    // The i-th place and its name tag (either may be gone with its scene).
    MapNode* PlaceAt(int i) const;
    engine::GameObject* TagAt(int i) const;

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    struct Tag {
        engine::Ref<MapNode> Node;
        engine::Ref<engine::GameObject> Object;
        int Shown = -1;     // which words it shows: 0 name, 1 burnt, 2 here
        float Width = 0.0f; // the widest it may be (its template's width)
    };
    void Refresh(Tag& tag);
    static constexpr int SEARCH_FRAMES = 30;
    static constexpr float WIDE = 4000.0f; // a box no name fills, to measure its words
    std::vector<Tag> _tags;
    bool _made = false;
    int _tries = 0;
};
