#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/items/FullfilEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Canvas;
class Collider;
class Image;
class SphereCollider;
class Text;
} // namespace engine
namespace framework {
class Character;
class FeedbackPlayer;
class Inventory;
class InventoryItem;
} // namespace framework

// A point that asks the player for Require items of one kind: while the player stands inside
// with the item on hand, one is taken every 0.6 s; the last one raises OnFullfil and the point
// goes. Leaving keeps the time already counted towards the next item.
class RequireAction : public engine::Component {
public:
    static constexpr float CHECK_TIME = 0.6f;
    static constexpr float DISCOVERED_RADIUS = 0.5f;
    static constexpr const char* PLAYER_ID = "Player1";

    bool NeedDiscover = false;
    float DiscoverRadius = 2.5f;
    engine::Image* Progress = nullptr;
    engine::Text* Count = nullptr;
    int32_t Require = 1;
    framework::FeedbackPlayer* UseFeedbacks = nullptr;
    FullfilEvent OnFullfil;
    std::shared_ptr<framework::InventoryItem> Item;

    bool Active() const { return !NeedDiscover || _discover; }
    float CheckTimeLeft() const { return _checkTime; }
    framework::Character* Player() const { return _player.Get(); }

    // Takes one item from the target inventory (sends ItemUsed first).
    void Use(const std::string& playerID);
    void FindTargetInventory(const std::string& inventoryName, const std::string& playerId);

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnLateUpdate() override;

private:
    void UpdateUI();
    bool HasItemOnHand() const;

    bool _used = false;
    bool _using = false;
    float _maxCheckTime = CHECK_TIME;
    float _checkTime = CHECK_TIME;
    engine::SphereCollider* _collider = nullptr;
    bool _discover = false;
    engine::Canvas* _canvas = nullptr;
    engine::Ref<framework::Character> _player;
    engine::Ref<framework::Inventory> _targetInventory;
    int32_t _require = 0;
};
