/*
 * Builds the linear map: a short chain of places named from the levels table and joined by roads,
 * with the next one preselected. OnStart runs StartMap, then GenerateMap, which names the placers
 * and creates nodes from just before the current place. The travel button leads through OnTravel
 * to OnClickHandle, which locks the nodes and moves the player; OnPlayerReach then loads the
 * level. _selected carries the choice through these steps.
 */
#include "game/map/MapSimple.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameLevelFog.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapNode.h"
#include "game/map/MapNodePlacer.h"
#include "game/ui/UICanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>

DM_REGISTER(MapSimple) {
    engine::RegisterComponent<MapSimple>("MapSimple")
        .Base<MapBase>()
        .Field("Nodes", &MapSimple::Nodes)
        .Method("OnTravel", &MapSimple::OnTravel);
}

void MapSimple::OnCreate() {
    MapBase::OnCreate();
    _levels = CResources::LoadFromJson<LevelsJson>("levels");
    engine::Log::Info("<color=#FFA100>[map]</color> Levels: " + (_levels ? _levels->version : std::string()));
}

void MapSimple::OnStart() {
    GameOptions::SetSound(GameOptions::Sound());
    StartMap([this] { OnTravel(); });
    GenerateMap();
    // No fuel on the linear map.
    if (auto* canvas = UICanvas::_instance; canvas && canvas->FuelCount) canvas->FuelCount->SetEnabled(false);
}

void MapSimple::GenerateMap() {
    const int level = GameOptions::Level();
    const bool haveNames = _levels && !_levels->levels.empty();
    if (!haveNames) engine::Log::Error("[map] the levels table has no names: the linear map stays empty");
    if (level <= 0 || !haveNames) {
        CurrentMap = _nextMap = "start";
    } else {
        // At level 5 the current place is entry 4 and the next is entry 5.
        CurrentMap = _levels->Level(level - 1);
        _nextMap = _levels->Level(level);
    }
    engine::Log::Info("[map]" + CurrentMap + " -> " + _nextMap);
    if (!haveNames) return;

    const int count = static_cast<int>(_levels->levels.size());
    // The division comes first, so the offset moves in jumps of 13: levels 0 to 16 give 0, 17 to
    // 33 give 13. At level 20 placer 3 takes entry 16, wrapped by the table's size.
    const long long window = static_cast<long long>(std::max(level, 0) / 17) * 13;
    // Zero means not found, which works because the loop starts at 1 and leaves placer 0 its own
    // name. Among duplicates the first match wins.
    size_t first = 0;
    for (size_t i = 1; i < Nodes.size(); ++i) {
        if (!Nodes[i]) continue;
        Nodes[i]->Name = _levels->levels[static_cast<size_t>((window + static_cast<long long>(i)) % count)];
        if (first == 0 && Nodes[i]->Name == CurrentMap) first = i;
    }

    MapNode* previous = nullptr;
    // Starts one placer before the current one, so the place just left is shown too. Null placers
    // do not count towards WINDOW.
    for (size_t i = first > 0 ? first - 1 : 0; i < Nodes.size() && _nodes.size() < WINDOW; ++i) {
        MapNodePlacer* placer = Nodes[i];
        if (!placer) continue;
        MapNode* node = CreateNode("Map/MapNodeSimple", placer, placer->Name);
        if (!node) break;
        glm::vec3 at = placer->GetTransform().Position();
        Register(node);
        if (placer->Name == CurrentMap)
            if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) limit->MinZ = at.z + 2.0f;
        if (previous) DrawRoad(&GetTransform(), previous->GetTransform().Position(), at);
        // Selecting reports back to SetSelectedHandle, which fills _selected and shows the travel
        // button.
        if (placer->Name == _nextMap) node->SetSelected(true);
        else node->SetActive(false);
        previous = node;
    }
}

void MapSimple::Register(MapNode* node) {
    if (!RegisterNode(node, CurrentMap)) return;
    // GenerateMap sets the other end: a current node at z = 10 gives the view centre a range of 12
    // to 24.
    glm::vec3 at = node->GetTransform().Position();
    if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) limit->MaxZ = at.z + 14.0f;
}

void MapSimple::SetSelectedHandle(MapNode* node, bool select) {
    if (select) {
        if (node == _selected) return;
        _selected = node;
        ShowTravel(true);
    } else {
        _selected = nullptr;
        ShowTravel(false);
    }
}

void MapSimple::OnTravel() {
    // With nothing selected this passes null, which OnClickHandle ignores.
    OnClick(_selected);
    GameBase::LightImpact();
}

void MapSimple::OnClickHandle(MapNode* node) {
    if (!_selected || !node) return;
    ShowTravel(false);
    GameOptions::LevelMap = node->Owner().Name();
    GameOptions::LevelMapSet = true;
    node->RaisePoint();
    // No other node may be selected during the ride, because OnPlayerReach reads _selected at its
    // end.
    for (auto* n : _nodes) n->SetActive(false);
    if (Player) {
        glm::vec3 to = node->GetTransform().Position();
        engine::Tween::LookAt(Player->GetTransform(), to, 0.3f);
        engine::Tween::Move(Player->GetTransform(), to, 2.0f).OnComplete([this] { OnPlayerReach(); });
    } else {
        OnPlayerReach();
    }
    if (BikeFeedback) BikeFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
}

// A selected node named "city" loads "level_city".
void MapSimple::OnPlayerReach() {
    if (BikeFeedback) BikeFeedback->StopFeedbacks();
    if (_selected) GameBase::LoadLevel("level_" + _selected->Owner().Name());
}
