/*
 * Turns a player's touch into a pick-up, all or nothing. Pick first tests what could refuse the
 * item, then marks itself picked, plays the sound, sends the events and removes the object last,
 * since the steps before still use it. A refusal leaves _picked false, so a later entry can try
 * again.
 */
#include "framework/inventory/ItemPicker.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/sound/SoundManager.h"

namespace framework {

void ItemPicker::OnTriggerEnter(engine::Collider& collider) {
    // Pick itself does not test this, so a direct call works on a disabled picker too.
    if (!IsActiveAndEnabled()) return;
    Pick(collider.Owner());
}

bool ItemPicker::Pick(engine::GameObject& picker) {
    if (_picked || !Item || Quantity <= 0 || !picker.CompareTag("Player")) return false;
    Inventory* target = Inventory::FindInventory(Item->TargetInventoryName, PlayerID);
    // A part is never taken: with Quantity 10 and room for 6 the pick-up stays whole.
    const char* reason = !target ? "there is no inventory"
                                 : (target->RoomFor(*Item, Quantity) < Quantity ? "there is no room in" : nullptr);
    if (reason) {
        // Once per pick-up, not on every step the player stands in it.
        if (!_warned)
            engine::Log::Warning("[inv] pick-up " + Owner().Name() + " of " + Item->ItemID + " stays: " + reason +
                                 " '" + Item->TargetInventoryName + "' of '" + PlayerID + "'");
        _warned = true;
        return false;
    }
    // Set before the events, so a listener that calls Pick again gets false; it is never cleared,
    // so reactivating the object gives nothing more.
    _picked = true;
    if (Sfx) {
        SoundOptions options;
        options.Location = GetTransform().Position();
        SoundManager::PlaySound(Sfx, options);
    }
    PickableItemEvent::Trigger(&Owner(), &picker);
    InventoryEvent::Trigger(InventoryEventType::Pick, nullptr, Item->TargetInventoryName, Item, Quantity, 0, PlayerID);
    if (DestroyOnPick) GetWorld().Destroy(&Owner());
    else Owner().SetActive(false);
    return true;
}

DM_REGISTER(ItemPicker) {
    engine::RegisterComponent<ItemPicker>("ItemPicker")
        .Field("Item", &ItemPicker::Item)
        .Field("Quantity", &ItemPicker::Quantity)
        .Field("PlayerID", &ItemPicker::PlayerID)
        .Field("Sfx", &ItemPicker::Sfx)
        .Field("DestroyOnPick", &ItemPicker::DestroyOnPick);
}

} // namespace framework
