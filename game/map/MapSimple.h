#pragma once
#include "game/map/MapBase.h"

#include <memory>
#include <string>
#include <vector>

class LevelsJson;

// The linear level map: a window of up to ten nodes along a fixed chain of placers, named from
// the levels table, with the next level's node chosen from the start.
class MapSimple : public MapBase {
public:
    std::vector<MapNodePlacer*> Nodes;
    const std::string& NextMap() const { return _nextMap; }

    static constexpr int WINDOW = 10;

    void OnCreate() override;
    void OnStart() override;

    void GenerateMap();
    void Register(MapNode* node);
    void SetSelectedHandle(MapNode* node, bool select) override;
    void OnTravel();
    void OnClickHandle(MapNode* node) override;
    void OnPlayerReach();

    const std::vector<MapNode*>& CreatedNodes() const { return _nodes; }

private:
    std::shared_ptr<LevelsJson> _levels;
    std::string _nextMap;
};
