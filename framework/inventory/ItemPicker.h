#pragma once
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryItem.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace framework {

// A pick-up on a trigger collider. When an object tagged "Player" enters, it sends
// PickableItemEvent and then the inventory event Pick for Item and Quantity, and goes away.
// When the target inventory is missing or has no room, it stays where it is (logged), so
// the item is not lost.
class ItemPicker : public engine::Component {
public:
    std::shared_ptr<InventoryItem> Item;
    int Quantity = 1;
    std::string PlayerID = "Player1";
    // true: the object is destroyed on pick; false: it is only deactivated.
    bool DestroyOnPick = false;
    // Played on the effects track where the pick-up was.
    std::shared_ptr<engine::AudioClip> Sfx;

    bool Picked() const { return _picked; }
    // What the trigger does; public so that code can hand an item over without physics.
    bool Pick(engine::GameObject& picker);

    void OnTriggerEnter(engine::Collider& collider) override;

private:
    bool _picked = false;
    bool _warned = false;
};

} // namespace framework
