#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/random/Random.h"
#include "engine/scene/Component.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class VirtualCamera;
} // namespace engine
namespace framework {
class FeedbackPlayer;
}
class MapNode;
class MapNodePlacer;

// The base of both map controllers: what they share of the scene (camera, player, view centre,
// the ride's feedback) and of their start. Nodes and the travel button reach the active map only
// through the two static operations.
class MapBase : public engine::Component {
public:
    // The active map: the last one created; cleared when that map goes with its scene.
    static inline MapBase* _instance = nullptr;

    engine::Camera* Camera = nullptr;
    engine::VirtualCamera* CameraRig = nullptr;
    engine::GameObject* Player = nullptr;
    engine::GameObject* PlayerMan = nullptr;
    engine::GameObject* PlayerGirl = nullptr;
    engine::GameObject* Center = nullptr;
    framework::FeedbackPlayer* BikeFeedback = nullptr;
    int Seed = 0;
    std::string CurrentMap;

    static void SetSelected(MapNode* node, bool select);
    static void OnClick(MapNode* node);

    virtual void SetSelectedHandle(MapNode* node, bool select);
    virtual void OnClickHandle(MapNode* node);

    void OnCreate() override;
    void OnDestroy() override;

    MapNode* Selected() const { return _selected; }

    // The road template between two world points, at their midpoint under parent, its line 1.4
    // units short of either end; nullptr when the template is missing.
    static engine::GameObject* DrawRoad(engine::Transform* parent, const glm::vec3& start, const glm::vec3& end);
    static constexpr float ROAD_GAP = 1.4f;

protected:
    // The first frame both maps share: the character shown, the seed chosen, the travel button
    // hidden and listened to.
    void StartMap(std::function<void()> onTravel);
    // A node from the template at the placer, named kind with its model "Map/Levels/" + kind;
    // nullptr (logged) when the template is missing or has no MapNode.
    MapNode* CreateNode(const std::string& templatePath, MapNodePlacer* placer, const std::string& kind);
    // Registers a node; the one named current gets the player, the view centre and the camera.
    // True when this node is the current one.
    bool RegisterNode(MapNode* node, const std::string& current);
    // The same with the current node known: exactly one node is current, whatever the names.
    bool RegisterNode(MapNode* node, bool current);
    // The menu's travel button and its backdrop.
    static void ShowTravel(bool shown);

    std::vector<MapNode*> _nodes;
    MapNode* _selected = nullptr;
    engine::SeededRandom _random{0};

private:
    // The stored seed, or a fresh unstored one when none was stored.
    static int ChooseSeed();

    engine::Subscription _travelClick;
};
