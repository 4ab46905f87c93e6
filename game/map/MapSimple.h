#pragma once
#include "engine/random/Random.h"
#include "game/map/MapBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class VirtualCamera;
} // namespace engine
namespace framework {
class FeedbackPlayer;
}
class LevelsJson;
class MapNodePlacer;

// The linear level map: a window of up to ten nodes along a fixed chain of placers, named from
// the levels table, with the next level's node chosen from the start.
class MapSimple : public MapBase {
public:
    engine::Camera* Camera = nullptr;
    engine::VirtualCamera* CameraRig = nullptr;
    engine::GameObject* Player = nullptr;
    engine::GameObject* PlayerMan = nullptr;
    engine::GameObject* PlayerGirl = nullptr;
    engine::GameObject* Center = nullptr;
    framework::FeedbackPlayer* BikeFeedback = nullptr;
    std::vector<MapNodePlacer*> Nodes;
    int Seed = 0;
    std::string CurrentMap;
    const std::string& NextMap() const { return _nextMap; }

    static constexpr int WINDOW = 10;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void GenerateMap();
    void Register(MapNode* node);
    void SetSelectedHandle(MapNode* node, bool select) override;
    void OnTravel();
    void OnClickHandle(MapNode* node) override;
    void OnPlayerReach();

    const std::vector<MapNode*>& CreatedNodes() const { return _nodes; }
    MapNode* Selected() const { return _selected; }

private:
    std::shared_ptr<LevelsJson> _levels;
    std::vector<MapNode*> _nodes;
    std::string _nextMap;
    engine::SeededRandom _random{0};
    MapNode* _selected = nullptr;
};
