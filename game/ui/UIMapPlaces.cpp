#include "game/ui/UIMapPlaces.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreenAnchor.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/map/MapNode.h"

#include <algorithm>
#include <cctype>
#include <map>

DM_REGISTER(UIMapPlaces) {
    engine::RegisterComponent<UIMapPlaces>("UIMapPlaces")
        .Field("Label", &UIMapPlaces::Label)
        .Field("Container", &UIMapPlaces::Container)
        .Field("Legend", &UIMapPlaces::Legend)
        .Method("OpenLegend", &UIMapPlaces::OpenLegend)
        .Method("CloseLegend", &UIMapPlaces::CloseLegend);
}

std::string UIMapPlaces::PlaceName(const std::string& kind) {
    static const std::map<std::string, std::string> names = {
        {"plane", "PLANE WRECK"},
        {"cars", "CAR PILE-UP"},
        {"radio", "RADIO MAST"},
        {"city", "CITY"},
        {"heli", "HELICOPTER"},
        {"tank", "TANK"},
        {"nuke", "REACTOR"},
        {"road", "ROAD"},
        {"church", "CHURCH"},
        {"tents", "TENTS"},
        {"power", "POWER STATION"},
        {"bridge_broken", "BROKEN BRIDGE"},
        {"sign", "SIGNPOST"},
        {"dinner", "DINER"},
        {"barrels", "BARRELS"},
        {"camp", "CAMP"},
        {"water", "LAKE"},
        {"guard", "GUARD POST"},
        // Its level has nothing to buy: the weapon shop is the menu's.
        {"shop", "LOOTED STORE"},
        {"pylon", "PYLON"},
        {"start", "START"},
        {"bunker", "BUNKER"},
        {"random", "WILDS"},
    };
    if (auto it = names.find(kind); it != names.end()) return it->second;
    std::string out = kind;
    for (char& c : out) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void UIMapPlaces::OnCreate() {
    if (Legend) Legend->SetActive(false);
}

MapNode* UIMapPlaces::PlaceAt(int i) const {
    return i >= 0 && i < Labelled() ? _tags[static_cast<size_t>(i)].Node.Get() : nullptr;
}

engine::GameObject* UIMapPlaces::TagAt(int i) const {
    return i >= 0 && i < Labelled() ? _tags[static_cast<size_t>(i)].Object.Get() : nullptr;
}

const engine::SpriteAtlas* UIMapPlaces::PlaceIcons() { return engine::SpriteAtlas::Get(ICONS); }

std::string UIMapPlaces::IconOf(const std::string& kind) {
    const engine::SpriteAtlas* atlas = PlaceIcons();
    // A kind without a picture of its own shows the unknown place's.
    return atlas && atlas->Find(kind) ? kind : std::string("random");
}

bool UIMapPlaces::LegendShown() const { return Legend && Legend->ActiveSelf(); }

void UIMapPlaces::OpenLegend() {
    if (!Legend || Legend->ActiveSelf()) return;
    Legend->SetActive(true);
    GameBase::LightImpact();
}

void UIMapPlaces::CloseLegend() {
    if (!Legend || !Legend->ActiveSelf()) return;
    Legend->SetActive(false);
    GameBase::LightImpact();
}

void UIMapPlaces::Refresh(Tag& tag) {
    MapNode* node = tag.Node.Get();
    engine::GameObject* object = tag.Object.Get();
    if (!node || !object) return;
    int shown = node->Current ? 2 : node->IsBurned() ? 1 : 0;
    if (shown == tag.Shown) return;
    tag.Shown = shown;
    std::string name = PlaceName(node->Owner().Name());
    if (engine::Transform* icon = object->GetTransform().Find("Icon"))
        if (auto* image = icon->Owner().GetComponent<engine::Image>())
            image->SetSprite(PlaceIcons(), IconOf(node->Owner().Name()));
    auto* text = object->GetComponentInChildren<engine::Text>(true);
    if (text)
        text->SetText(shown == 2   ? name + "\n<size=75%>YOU ARE HERE</size>"
                      : shown == 1 ? name + "\n<size=75%>BURNT</size>"
                                   : name);
    // As wide as its words, up to the template's width: short names of neighbouring places
    // keep apart on a narrow screen.
    auto* rt = object->GetComponent<engine::RectTransform>();
    auto* words = text ? text->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (rt && words) {
        if (tag.Width <= 0.0f) tag.Width = rt->SizeDelta.x;
        text->LayoutFor({WIDE, rt->SizeDelta.y}, 1.0f);
        const float inset = -words->SizeDelta.x; // the words' box is the tag's less its insets
        rt->SizeDelta.x = std::clamp(text->Metrics().Width + inset + 4.0f, inset, tag.Width);
    }
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->Alpha = shown == 1 ? 0.55f : 1.0f;
}

void UIMapPlaces::OnLateUpdate() {
    // Only where the menu shows (a map scene), and only in its first frames: the map makes its
    // places in its first frame, and a level scene has none to look for every frame.
    if (!_made && !Label.Empty() && Container && Container->ActiveInHierarchy() && _tries < SEARCH_FRAMES) {
        ++_tries;
        auto nodes = GetWorld().FindObjectsOfType<MapNode>(false);
        if (!nodes.empty()) {
            _made = true;
            for (MapNode* node : nodes) {
                // The places of a scene on its way out go with it; a tag would outlive them.
                if (node->Owner().InUnloadingScene()) continue;
                engine::GameObject* tag = CResources::Instantiate(Label.Path, &Container->GetTransform());
                if (!tag) break;
                tag->SetName(node->Owner().Name());
                // One ride button, the menu's RIDE: the marker over a chosen place keeps its price.
                if (node->Button) node->Button->Owner().SetActive(false);
                if (auto* anchor = tag->GetComponent<engine::UIScreenAnchor>()) anchor->Target = &node->GetTransform();
                _tags.push_back({node, tag});
            }
        }
    }
    for (Tag& tag : _tags) Refresh(tag);
}
