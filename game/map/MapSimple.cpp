/*
 * Builds the linear map as a short window of nodes and runs the ride to the next one. At start it
 * names the placers, either by day or, when the stored place has Linear above 0, as the stretch
 * between two world maps; both ways end in CreateWindow, which makes the nodes and selects the
 * destination. Clicking a node with a destination selected writes the choice to GameOptions, moves
 * the player there and, on arrival, loads the level named after the selected node.
 */
#include "game/map/MapSimple.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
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
#include "game/map/MapMenu.h"
#include "game/map/MapNode.h"
#include "game/map/MapNodePlacer.h"
#include "game/map/MapPlace.h"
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
    // The ride has no price here, since OnClickHandle checks no fuel, so the menu's fuel display
    // goes away.
    if (MapMenu* menu = MapMenu::Current()) menu->HideFuel();
}

// With a table of a, b, c, level 3 stands on place(2), which is b, and travels to place(3), which
// is c. Level 4 stands on c and travels to a, as the table starts over. Level 0 has "start" for
// both.
void MapSimple::GenerateMap() {
    if (auto place = MapPlace::Stored(); place && place->Linear > 0) return GenerateStretch(*place);
    const int level = GameOptions::Level();
    const bool haveNames = _levels && !_levels->levels.empty();
    if (!haveNames) engine::Log::Error("[map] the levels table has no names: the linear map stays empty");
    // Day i's place: "start" where the run begins, then the table's places over and over.
    auto place = [this](long long i) -> std::string {
        if (i <= 0) return "start";
        return _levels->levels[static_cast<size_t>((i - 1) % static_cast<long long>(_levels->levels.size()))];
    };
    if (level <= 0 || !haveNames) {
        CurrentMap = _nextMap = "start";
    } else {
        CurrentMap = place(level - 1);
        _nextMap = place(level);
    }
    engine::Log::Info("[map]" + CurrentMap + " -> " + _nextMap);
    if (!haveNames) return;

    // The division is whole and comes first: the offset is 0 up to level 16, 13 from level 17 and
    // 26 from level 34. At level 17 the current place(16) thus falls on placer 3, not 16.
    const long long window = static_cast<long long>(std::max(level, 0) / 17) * 13;
    // 0 also means "not found yet". Placer 0 is not renamed below and stands as the current one
    // when no later placer bears CurrentMap, as with "start" at level 1.
    size_t first = 0;
    for (size_t i = 1; i < Nodes.size(); ++i) {
        if (!Nodes[i]) continue;
        Nodes[i]->Name = place(window + static_cast<long long>(i));
        if (first == 0 && Nodes[i]->Name == CurrentMap) first = i;
    }

    // One current node and one destination even where a name comes twice in the window.
    size_t next = first;
    // The search begins after the current node, so an earlier placer of the same name is not
    // taken. At level 0, or when the name is not found, the destination is the current node
    // itself.
    if (level > 0)
        for (size_t i = first + 1; i < Nodes.size(); ++i)
            if (Nodes[i] && Nodes[i]->Name == _nextMap) {
                next = i;
                break;
            }
    // The window opens one placer behind the current one; the test keeps the unsigned index from
    // wrapping below 0.
    CreateWindow(first > 0 ? first - 1 : 0, first, next);
}

// Expects place.Linear of at least 1, which GenerateMap has checked. With places a, b, c, Linear 1
// rides from the entry to a and stores Linear 2; Linear 3 rides from b to c and stores the next
// world map's place.
void MapSimple::GenerateStretch(const MapPlace& place) {
    std::vector<std::string> names;
    if (_levels)
        for (const auto& name : _levels->levels)
            if (name != "start") names.push_back(name); // "start" is where a run begins, not a stop on the road
    if (names.empty() || Nodes.size() < 2) {
        engine::Log::Error("[map] the road between maps has no places: the linear map stays empty");
        return;
    }
    const size_t count = names.size();
    // Past the table's end (a stored stretch longer than the table) the road ends at its last place.
    const size_t next = std::min({static_cast<size_t>(place.Linear), count, Nodes.size() - 1});
    // Cannot wrap: Linear, the name count and the last placer index are each at least 1 here.
    const size_t current = next - 1;
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (!Nodes[i]) continue;
        if (i == 0) Nodes[i]->Name = place.Entry.empty() ? GameOptions::Map() : place.Entry;
        else Nodes[i]->Name = names[(i - 1) % count];
    }
    if (!Nodes[current] || !Nodes[next]) return;
    CurrentMap = Nodes[current]->Name;
    _nextMap = Nodes[next]->Name;
    engine::Log::Info("[map]" + CurrentMap + " -> " + _nextMap);

    MapPlace after = place;
    if (next >= count) {
        // The table's last place ends the road: the next world map joins on from it.
        int seed = place.Seed;
        // A place that carries no seed has 0, the field's default. The fresh one comes from run
        // seed and level, so the same day gives the same map.
        if (seed <= 0) {
            seed = MapPlace::FreshSeed(GameOptions::Seed(), GameOptions::Level());
            engine::Log::Warning("<color=#FFA100>[map]</color> the next map's seed is missing: a fresh one");
        }
        after = MapPlace{place.Run, seed, 0, 0, _nextMap};
    } else {
        after.Linear = static_cast<int>(next) + 1;
    }
    // Only kept here; OnClickHandle hands it to GameOptions once the player really sets off.
    _nextPlace = after.Format();
    CreateWindow(current > 0 ? current - 1 : 0, current, next);
}

void MapSimple::CreateWindow(size_t first, size_t current, size_t next) {
    MapNode* previous = nullptr;
    // The limit counts entries of _nodes, not indices, so an empty placer does not use up one of
    // the ten.
    for (size_t i = first; i < Nodes.size() && _nodes.size() < WINDOW; ++i) {
        MapNodePlacer* placer = Nodes[i];
        if (!placer) continue;
        MapNode* node = CreateNode("Map/MapNodeSimple", placer, placer->Name);
        if (!node) break;
        glm::vec3 at = placer->GetTransform().Position();
        if (RegisterNode(node, i == current)) {
            // The camera centre's range follows the current node: at z 10 it may run from 12 to
            // 24.
            if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) {
                limit->MinZ = at.z + 2.0f;
                limit->MaxZ = at.z + 14.0f;
            }
        }
        // Joins consecutive created nodes, so a skipped placer leaves no gap in the road.
        if (previous) DrawRoad(&GetTransform(), previous->GetTransform().Position(), at);
        if (i == next) node->SetSelected(true);
        else node->SetActive(false);
        previous = node;
    }
}

// Matches the node by name rather than by index, and moves only the far limit; MinZ stays as it
// was.
void MapSimple::Register(MapNode* node) {
    if (!RegisterNode(node, CurrentMap)) return;
    glm::vec3 at = node->GetTransform().Position();
    if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) limit->MaxZ = at.z + 14.0f;
}

void MapSimple::SetSelectedHandle(MapNode* node, bool select) {
    if (select) {
        // Selecting the same node again changes nothing, while a deselection clears _selected
        // whichever node it comes from.
        if (node == _selected) return;
        _selected = node;
        ShowTravel(true);
    } else {
        _selected = nullptr;
        ShowTravel(false);
    }
}

void MapSimple::OnTravel() {
    OnClick(_selected);
    GameBase::LightImpact();
}

void MapSimple::OnClickHandle(MapNode* node) {
    if (!_selected || !node) return;
    ShowTravel(false);
    GameOptions::LevelMap = node->Owner().Name();
    GameOptions::LevelMapSet = true;
    // Empty on the day-numbered map, where no stretch is in progress.
    GameOptions::LevelMapPlace = _nextPlace;
    node->RaisePoint();
    for (auto* n : _nodes) n->SetActive(false);
    if (Player) {
        glm::vec3 to = node->GetTransform().Position();
        engine::Tween::LookAt(Player->GetTransform(), to, 0.3f);
        // The turn and the move start together; the arrival waits for the two-second move, not for
        // the shorter turn.
        engine::Tween::Move(Player->GetTransform(), to, 2.0f).OnComplete([this] { OnPlayerReach(); });
    } else {
        OnPlayerReach();
    }
    if (BikeFeedback) BikeFeedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
}

void MapSimple::OnPlayerReach() {
    if (BikeFeedback) BikeFeedback->StopFeedbacks();
    // Needs _selected to have stayed set through the ride; a node object named "farm" loads
    // "level_farm".
    if (_selected) GameBase::LoadLevel("level_" + _selected->Owner().Name());
}
