#include "game/map/MapBase.h"

#include "engine/random/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"
#include "game/map/MapButton.h"
#include "game/ui/UICanvas.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

DM_REGISTER(MapBase) { engine::RegisterComponent<MapBase>("MapBase"); }

void MapBase::SetSelected(MapNode* node, bool select) {
    if (_instance) _instance->SetSelectedHandle(node, select);
}

void MapBase::OnClick(MapNode* node) {
    if (_instance) _instance->OnClickHandle(node);
}

void MapBase::SetSelectedHandle(MapNode*, bool) {}
void MapBase::OnClickHandle(MapNode*) {}

void MapBase::OnDestroy() {
    if (auto* button = dynamic_cast<MapButton*>(_travelButton.Get())) button->OnClick.Remove(_travelClickId);
    // Nodes of the next scene must not reach a freed map.
    if (_instance == this) _instance = nullptr;
}

engine::GameObject* MapBase::DrawRoad(engine::Transform* parent, const glm::vec3& s, const glm::vec3& e) {
    auto* road = CResources::Instantiate("Map/MapNodeRoad", (s + e) * 0.5f, glm::quat(1, 0, 0, 0), parent);
    if (!road) return nullptr;
    if (auto* line = road->GetComponent<engine::LineRenderer>()) {
        float d = glm::length(e - s);
        // A zero-length link has both points on the node.
        float t0 = d > 0.0f ? glm::clamp(ROAD_GAP / d, 0.0f, 1.0f) : 1.0f;
        float t1 = d > 0.0f ? glm::clamp(1.0f - ROAD_GAP / d, 0.0f, 1.0f) : 0.0f;
        line->SetPositionCount(2);
        line->SetPosition(0, s + (e - s) * t0);
        line->SetPosition(1, s + (e - s) * t1);
    }
    return road;
}

void MapBase::ShowCharacter(engine::GameObject* man, engine::GameObject* girl) {
    bool isGirl = GameOptions::Character() == GameOptions::GIRL;
    if (girl) girl->SetActive(isGirl);
    if (man) man->SetActive(!isGirl);
}

void MapBase::ShowTravel(bool shown) {
    auto* canvas = UICanvas::_instance;
    if (!canvas) return;
    if (canvas->Travel) canvas->Travel->Owner().SetActive(shown);
    if (canvas->TravelBg) canvas->TravelBg->SetActive(shown);
}

void MapBase::PlaceOnNode(engine::Component* rig, const glm::vec3& at,
                          std::initializer_list<engine::GameObject*> movers) {
    if (rig) rig->SetEnabled(false);
    for (auto* o : movers)
        if (o) o->GetTransform().SetPosition(at);
    if (rig) rig->SetEnabled(true);
}

void MapBase::ListenTravel(std::function<void()> onTravel) {
    auto* canvas = UICanvas::_instance;
    if (!canvas || !canvas->Travel) return;
    _travelButton = canvas->Travel;
    _travelClickId = canvas->Travel->OnClick.Add(std::move(onTravel));
}

int MapBase::ChooseSeed() {
    int seed = GameOptions::Seed();
    return seed > 0 ? seed : engine::Random::Range(0, 99999999);
}
