#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Map;
class MapNode;

// A mouse over a place of the world map shows that place's marker with the fuel its ride would
// cost, before any click; a touch screen has no pointer, so there the first tap shows it (the
// place is chosen). The chosen place, RIDE's destination, changes only with a click or a tap.
class UIMapHover : public engine::Component {
public:
    ::Map* Map = nullptr;

    MapNode* Hovered() const { return _hovered.Get(); }

    void OnUpdate() override;
    void OnDisable() override { Show(nullptr); }

private:
    void Show(MapNode* node);
    engine::Ref<MapNode> _hovered;
};
