#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ScriptHooks.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Material;
class Selectable;
class Spline;
class Text;
} // namespace engine
class MapNodePlacer;

// One location on a map: its look (ring, pulse, marker, fire), its fuel price label and its two
// inputs (touch selection and its own button), reported to the active map through MapBase.
// The ring lies flat under the node on a canvas of its own; the marker, its button and the
// price stand over the node on another, facing the map camera.
class MapNode : public engine::Component, public engine::IPressable {
public:
    bool Current = false;
    engine::GameObject* Burning = nullptr;
    engine::Color ActiveColor{0.3f, 0.9f, 0.3f, 1.0f};
    engine::Color NormalColor{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color NotColor{0.9f, 0.25f, 0.2f, 1.0f};
    engine::Color PossibleColor{1.0f, 0.85f, 0.3f, 1.0f};
    engine::Color CurrentColor{0.3f, 0.6f, 1.0f, 1.0f};
    engine::Button* Button = nullptr;
    engine::Image* Circle = nullptr;
    engine::CanvasGroup* Point = nullptr;
    std::shared_ptr<engine::Material> PathNormal;
    std::shared_ptr<engine::Material> PathActive;
    std::shared_ptr<engine::Material> MapBurning;
    engine::Text* Gaz = nullptr;
    std::vector<engine::Spline*> Paths;
    engine::GameObject* Model = nullptr;

    MapNodePlacer* Node() const { return _node; }
    void SetNode(MapNodePlacer* placer) { _node = placer; }

    bool IsSelected() const { return _selected; }
    bool IsPossible() const { return _possible; }
    bool IsBurned() const { return _burned; }
    engine::Selectable* GetSelectable() const { return _selectable; }
    engine::Color CircleColor() const;

    void OnCreate() override;
    void OnStart() override { UpdateUI(); }
    void OnDestroy() override;

    void OnClick();
    // A tap on the node, as a QA script makes it: refused when it cannot be selected (current,
    // burnt, or the ride has begun).
    bool Press() override;
    void SetSelected(bool select);
    void UpdateUI();
    void Possible();
    void Burn();
    void SetGaz(int require, int total);
    // The marker with a price over a place not chosen (a pointer over it), or gone again.
    void Preview(bool shown, int require, int total);
    void SetActive(bool active);
    // The marker rises and shrinks away as the ride starts.
    void RaisePoint();

    static constexpr float LOOK_TIME = 0.6f;
    static constexpr float GAZ_TIME = 0.8f;

private:
    void SetCircleColor(engine::Color c);
    void TweenCircle(engine::Color to);
    void SetPointShown(bool shown);
    void FadePoint(bool in);

    engine::Selectable* _selectable = nullptr;
    bool _possible = false;
    bool _burned = false;
    bool _selected = false;
    MapNodePlacer* _node = nullptr;
    int _selectedId = 0, _deselectedId = 0, _clickId = 0;
};
