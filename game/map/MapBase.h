#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <functional>
#include <initializer_list>

#include <glm/vec3.hpp>

class MapNode;

// The base of both map controllers. Nodes and the travel button reach the active map only
// through the two static operations.
class MapBase : public engine::Component {
public:
    // The active map: the last one created; cleared when that map goes with its scene.
    static inline MapBase* _instance = nullptr;

    static void SetSelected(MapNode* node, bool select);
    static void OnClick(MapNode* node);

    virtual void SetSelectedHandle(MapNode* node, bool select);
    virtual void OnClickHandle(MapNode* node);

    void OnDestroy() override;

    // The road template between two world points, at their midpoint under parent, its line 1.4
    // units short of either end; nullptr when the template is missing.
    static engine::GameObject* DrawRoad(engine::Transform* parent, const glm::vec3& start, const glm::vec3& end);
    static constexpr float ROAD_GAP = 1.4f;

protected:
    // Shows the chosen character's model under the travelling player.
    static void ShowCharacter(engine::GameObject* man, engine::GameObject* girl);
    // The stored seed, or a fresh unstored one when none was stored.
    static int ChooseSeed();
    // The canvas's travel button and its backdrop.
    static void ShowTravel(bool shown);
    // Moves the player, the view centre and the camera onto a node with the rig off, so the
    // camera cuts there instead of gliding.
    static void PlaceOnNode(engine::Component* rig, const glm::vec3& at,
                            std::initializer_list<engine::GameObject*> movers);
    // Listens to the canvas's travel button until this map goes.
    void ListenTravel(std::function<void()> onTravel);

private:
    int _travelClickId = 0;
    engine::Ref<engine::Component> _travelButton;
};
