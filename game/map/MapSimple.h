#pragma once
#include "game/map/MapBase.h"

#include <memory>
#include <string>
#include <vector>

class LevelsJson;
struct MapPlace;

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
    // The road between two world maps: placer 0 is the place it leaves from, then the table's
    // places in order; the last of them leads on to the next world map.
    void GenerateStretch(const MapPlace& place);
    void CreateWindow(size_t first, size_t current, size_t next);

    std::shared_ptr<LevelsJson> _levels;
    std::string _nextMap;
    std::string _nextPlace; // stored with the day after the ride; empty off the stretch
};
