/*
 * Holds what both map controllers have in common: the active instance, the start of the scene, and
 * the making of nodes and roads. Nodes call the static SetSelected and OnClick, which pass to the
 * virtual handlers of whichever map is in _instance. A derived map calls OnCreate first, then
 * StartMap for seed and menu, then CreateNode and RegisterNode for each place.
 */
#include "game/map/MapBase.h"

#include "engine/core/Statics.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "game/core/CResources.h"
#include "game/core/GameLevelFog.h"
#include "game/core/GameOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/map/MapMenu.h"
#include "game/map/MapNode.h"
#include "game/map/MapNodePlacer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

DM_REGISTER(MapBase) {
    engine::RegisterComponent<MapBase>("MapBase")
        .Field("Camera", &MapBase::Camera)
        .Field("CameraRig", &MapBase::CameraRig)
        .Field("Player", &MapBase::Player)
        .Field("PlayerMan", &MapBase::PlayerMan)
        .Field("PlayerGirl", &MapBase::PlayerGirl)
        .Field("Center", &MapBase::Center)
        .Field("BikeFeedback", &MapBase::BikeFeedback)
        .Field("Seed", &MapBase::Seed)
        .Field("CurrentMap", &MapBase::CurrentMap);
}

// With no active map the call is dropped, so a node may report at any time during a scene change.
void MapBase::SetSelected(MapNode* node, bool select) {
    if (_instance) _instance->SetSelectedHandle(node, select);
}

void MapBase::OnClick(MapNode* node) {
    if (_instance) _instance->OnClickHandle(node);
}

void MapBase::SetSelectedHandle(MapNode*, bool) {}
void MapBase::OnClickHandle(MapNode*) {}

// Takes over _instance even while an older map still exists; that map's OnDestroy then leaves the
// new one in place.
void MapBase::OnCreate() {
    _instance = this;
    if (BikeFeedback) BikeFeedback->Initialization(&Owner());
    GameOptions::ActivateFog(GameLevelFog::None);
    GameOptions::ActivateOutline(false);
}

void MapBase::OnDestroy() {
    _travelClick.Reset();
    // Nodes of the next scene must not reach a freed map.
    if (_instance == this) _instance = nullptr;
}

engine::GameObject* MapBase::DrawRoad(engine::Transform* parent, const glm::vec3& s, const glm::vec3& e) {
    auto* road = CResources::Instantiate("Map/MapNodeRoad", (s + e) * 0.5f, glm::quat(1, 0, 0, 0), parent);
    if (!road) return nullptr;
    if (auto* line = road->GetComponent<engine::LineRenderer>()) {
        // The gap is turned into a fraction of the length: a link of 7 units runs from 0.2 to 0.8.
        // Clamping keeps both points on the link when it is shorter than the gap.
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

// Seed and _random are set before any node is made. Without a menu or a travel button the map
// still starts, but onTravel is not subscribed to anything.
void MapBase::StartMap(std::function<void()> onTravel) {
    bool isGirl = GameOptions::Character() == GameOptions::GIRL;
    if (PlayerGirl) PlayerGirl->SetActive(isGirl);
    if (PlayerMan) PlayerMan->SetActive(!isGirl);
    Seed = ChooseSeed();
    _random = engine::SeededRandom(Seed);
    MapMenu* menu = MapMenu::Current();
    // Both maps show the menu panel: the day, the fuel and the travel button live on it.
    if (menu) menu->ShowMenu(GameOptions::LevelText());
    ShowTravel(false);
    if (engine::Button* travel = menu ? menu->TravelButton() : nullptr)
        _travelClick = travel->OnClick.Subscribe(std::move(onTravel));
}

// The object's name is the kind, and that name is what RegisterNode compares and what Map stores
// as the entry of the next map. A missing level model does not fail the node: Model takes whatever
// Instantiate returned.
MapNode* MapBase::CreateNode(const std::string& templatePath, MapNodePlacer* placer, const std::string& kind) {
    glm::vec3 at = placer->GetTransform().Position();
    auto* object = CResources::Instantiate(templatePath, at, glm::quat(1, 0, 0, 0), &GetTransform());
    MapNode* node = object ? object->GetComponent<MapNode>() : nullptr;
    if (!node) {
        engine::Log::Error("[map] the template " + templatePath + " is missing or has no MapNode");
        // The template exists but has no MapNode; the copy is removed so that no dead object stays
        // on the map.
        if (object) GetWorld().Destroy(object);
        return nullptr;
    }
    node->SetNode(placer);
    object->SetName(kind);
    node->Model = CResources::Instantiate("Map/Levels/" + kind, at, glm::quat(1, 0, 0, 0), &object->GetTransform());
    return node;
}

// Every node of that name counts as current, and the player ends up at the last one registered.
// Use the bool overload when names can repeat.
bool MapBase::RegisterNode(MapNode* node, const std::string& current) {
    return RegisterNode(node, node->Owner().Name() == current);
}

// Each node enters _nodes, current or not; only the current one moves the player, the centre and
// the camera.
bool MapBase::RegisterNode(MapNode* node, bool current) {
    _nodes.push_back(node);
    if (!current) return false;
    glm::vec3 at = node->GetTransform().Position();
    // The rig is off while everything moves, so the camera cuts there instead of gliding.
    if (CameraRig) CameraRig->SetEnabled(false);
    for (auto* o : {Player, Center, Camera ? &Camera->Owner() : nullptr})
        if (o) o->GetTransform().SetPosition(at);
    if (CameraRig) CameraRig->SetEnabled(true);
    node->Current = true;
    node->UpdateUI();
    return true;
}

void MapBase::ShowTravel(bool shown) {
    if (MapMenu* menu = MapMenu::Current()) menu->ShowTravel(shown);
}

// Zero or a negative stored seed counts as none. The replacement is not written back, so another
// start may choose a different one.
int MapBase::ChooseSeed() {
    int seed = GameOptions::Seed();
    return seed > 0 ? seed : engine::Random::Range(0, 99999999);
}

DM_RESET_STATICS([] { MapBase::_instance = nullptr; });
