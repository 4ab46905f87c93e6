/*
 * Runs a hand-over point that drains an inventory one item at a time. The trigger callbacks decide
 * who is present: the first entry may merely reveal a hidden point, and a later one stores the
 * player in _player. OnLateUpdate then counts _checkTime down while that player and a matching
 * item are there, and calls Use for the removal. The target inventory is looked up at start and,
 * if that found none, again when the player enters.
 */
#include "game/items/RequireAction.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/characters/Character.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryEvent.h"
#include "game/core/GameBase.h"
#include "game/items/ChildCanvas.h"

DM_REGISTER(RequireAction) {
    engine::RegisterComponent<RequireAction>("RequireAction")
        .Field("NeedDiscover", &RequireAction::NeedDiscover)
        .Field("DiscoverRadius", &RequireAction::DiscoverRadius)
        .Field("Progress", &RequireAction::Progress)
        .Field("Count", &RequireAction::Count)
        .Field("Require", &RequireAction::Require)
        .Field("UseFeedbacks", &RequireAction::UseFeedbacks)
        .Field("OnFullfil", &RequireAction::OnFullfil)
        .Field("Item", &RequireAction::Item)
        .Method("Use", &RequireAction::Use);
}

void RequireAction::OnCreate() {
    _collider = Owner().GetComponent<engine::SphereCollider>();
    if (_collider) _collider->IsTrigger = true;
    _canvas = FirstChildCanvas(Owner());
    if (NeedDiscover) {
        // The wide radius serves discovery; OnTriggerEnter shrinks it to DISCOVERED_RADIUS once
        // the player has come near.
        if (_collider) _collider->Radius = DiscoverRadius;
        _discover = false;
        if (_canvas) _canvas->Owner().SetActive(false);
    }
    _using = false;
    _used = false;
    _checkTime = CHECK_TIME;
    _maxCheckTime = CHECK_TIME;
    if (UseFeedbacks) UseFeedbacks->Initialization(&Owner());
    UpdateUI();
}

void RequireAction::OnStart() {
    if (!Item) return;
    FindTargetInventory(Item->TargetInventoryName, PLAYER_ID);
    _require = Require;
}

void RequireAction::FindTargetInventory(const std::string& inventoryName, const std::string& playerId) {
    _targetInventory.Reset(inventoryName.empty() ? nullptr
                                                 : framework::Inventory::FindInventory(inventoryName, playerId));
}

void RequireAction::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    if (NeedDiscover && !_discover) {
        if (_collider) _collider->Radius = DISCOVERED_RADIUS;
        if (_canvas) _canvas->Owner().SetActive(true);
        _discover = true;
        // Returns without storing _player, so counting needs another enter event, this time from
        // the small sphere.
        return;
    }
    _player = other.Owner().GetComponentInParent<framework::Character>();
    // A level spawns its player after the points started: look again for its inventory.
    if (!_targetInventory.Get() && Item) FindTargetInventory(Item->TargetInventoryName, PLAYER_ID);
}

void RequireAction::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    // The exit must come from the stored character; another object tagged Player leaving does not
    // stop the count.
    if (_player.Get() && other.Owner().GetComponentInParent<framework::Character>() == _player.Get()) _player.Reset();
}

bool RequireAction::HasItemOnHand() const {
    auto* inventory = _targetInventory.Get();
    return Item && inventory && inventory->GetQuantity(Item->ItemID) >= 1;
}

void RequireAction::OnLateUpdate() {
    // Returning before the subtraction freezes _checkTime, which is how a pause keeps the time
    // already counted.
    if (!Active() || !_player.Get() || !HasItemOnHand()) return;
    _checkTime -= engine::Time::DeltaTime();
    if (_checkTime < 0.0f) {
        Require -= 1;
        // HasItemOnHand has just checked the same item and inventory that Use needs, so the
        // lowered Require is matched by a removal.
        Use(PLAYER_ID);
        GameBase::ResourcesChangeInvoke();
        if (UseFeedbacks) UseFeedbacks->PlayFeedbacks(GetTransform().Position());
        if (Require <= 0) {
            // The point is already inactive when the OnFullfil listeners run.
            Owner().SetActive(false);
            OnFullfil.Invoke();
            return;
        }
        // The timer restarts from the full 0.6 s, so any overshoot of the last frame is dropped
        // rather than carried over.
        _checkTime = CHECK_TIME;
        UpdateUI();
    }
    // The bar fills as the timer falls: with 0.15 s left it shows (0.6 - 0.15) / 0.6 = 0.75.
    if (Progress) Progress->SetFillAmount((_maxCheckTime - _checkTime) / _maxCheckTime);
}

void RequireAction::Use(const std::string& playerID) {
    auto* inventory = _targetInventory.Get();
    // Without an item or an inventory nothing happens: no event, no removal, no impact.
    if (!Item || !inventory) return;
    framework::InventoryEvent::Trigger(framework::InventoryEventType::ItemUsed, nullptr, Item->TargetInventoryName,
                                       Item, 1, 0, playerID);
    inventory->RemoveItemByID(Item->ItemID, 1);
    GameBase::LightImpact();
}

void RequireAction::UpdateUI() {
    if (Progress) Progress->SetFillAmount(0.0f);
    if (Count) Count->SetText(std::to_string(Require));
}
