/*
 * Runs a timed search: entering the trigger starts it, the late update counts it down, and it ends
 * either in Complete, which sends the loot, or in Skip, which cancels it. _using marks a running
 * search and _used a finished one, and the entry points check them so that a pile pays out once. A
 * hidden pile has a stage before that, in which its sphere takes the discovery radius and the
 * first entry only reveals it.
 */
#include "game/items/SearchAction.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterCrouch.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/sound/SoundManager.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/items/ChildCanvas.h"
#include "game/items/InventoryLootTableAsset.h"
#include "game/items/OpenActor.h"

#include <cstdio>
#include <string_view>

DM_REGISTER(SearchAction) {
    engine::RegisterComponent<SearchAction>("SearchAction")
        .Field("NeedDiscover", &SearchAction::NeedDiscover)
        .Field("DiscoverRadius", &SearchAction::DiscoverRadius)
        .Field("Model", &SearchAction::Model)
        .Field("OpenTime", &SearchAction::OpenTime)
        .Field("Progress", &SearchAction::Progress)
        .Field("TypeCount", &SearchAction::TypeCount)
        .Field("Item", &SearchAction::Item)
        .Field("LootTable", &SearchAction::LootTable)
        .Field("Sfx", &SearchAction::Sfx)
        .Field("SearchSfx", &SearchAction::SearchSfx)
        .Field("UseFeedbacks", &SearchAction::UseFeedbacks)
        .Method("Skip", &SearchAction::Skip);
}

void SearchAction::OnCreate() {
    _collider = Owner().GetComponent<engine::SphereCollider>();
    if (_collider) {
        _collider->IsTrigger = true;
        // The content's own radius is remembered before discovery overwrites it; OnTriggerEnter
        // puts it back.
        _radius = _collider->Radius;
    }
    _canvas = FirstChildCanvas(Owner());
    if (NeedDiscover) {
        if (_collider) _collider->Radius = DiscoverRadius;
        _discover = false;
        if (_canvas) _canvas->Owner().SetActive(false);
    }
    _using = false;
    _used = false;
    SetFill(0.0f);
    // Early days: a single can of fuel may come as two.
    if (GameOptions::Level() <= 2 && Item && Item->ItemID == "ItemFuel" && TypeCount == 1)
        TypeCount = engine::Random::Range(1, 3);
    // Prepared here for the draw in Complete; a table that DayVariation swaps in later gets its
    // own ComputeWeights there.
    if (LootTable) LootTable->ComputeWeights();
    if (UseFeedbacks) UseFeedbacks->Initialization(&Owner());
}

void SearchAction::OnTriggerEnter(engine::Collider& other) {
    if (_used || !other.Owner().CompareTag("Player")) return;
    if (NeedDiscover && !_discover) {
        // Coming near only shows the pile; the search starts on entering its own radius.
        if (_collider) _collider->Radius = _radius;
        if (_canvas) _canvas->Owner().SetActive(true);
        _discover = true;
        return;
    }
    if (_using) return; // a second collider of the same player
    _character = other.Owner().GetComponentInParent<framework::Character>();
    // A character without the crouch ability still searches. The ability is kept so that the same
    // one is released at the end.
    if (auto* character = _character.Get()) {
        if (auto* crouch = character->FindAbility<framework::CharacterCrouch>()) {
            _characterCrouch = crouch;
            crouch->StartForcedCrouch();
        }
    }
    Interact();
}

void SearchAction::OnTriggerExit(engine::Collider& other) {
    // Leaving after the discovery alone changes nothing, as Skip returns unless a search is
    // running.
    if (other.Owner().CompareTag("Player")) Skip();
}

void SearchAction::Interact() {
    _using = true;
    SetFill(0.0f);
    // Each start takes the full OpenTime again, so a cancelled search keeps no progress.
    _openTime = OpenTime;
    if (Model) Model->SetOpen(true);
    if (SearchSfx) {
        framework::SoundOptions options;
        options.Track = framework::SoundTrack::Sfx;
        options.Location = GetTransform().Position();
        options.Loop = true;
        // Any earlier loop is stopped before the handle takes a new one, since a looping sound has
        // no end of its own.
        _searchSound.Stop();
        _searchSound.Play(SearchSfx, options);
    }
}

// Content can call this by name at any moment, so it must do nothing when no search runs or the
// pile is used up.
void SearchAction::Skip() {
    if (_used || !_using) return;
    _using = false;
    _searchSound.Stop();
    SetFill(0.0f);
    if (Model) Model->SetOpen(false);
    StopForcedCrouch();
}

// A pile switched off (its level going) takes its search sound along.
void SearchAction::OnDisable() { _searchSound.Stop(); }

// Both refs are cleared, so a second call finds no ability to release.
void SearchAction::StopForcedCrouch() {
    if (auto* crouch = _characterCrouch.Get()) crouch->StopForcedCrouch();
    _characterCrouch.Reset();
    _character.Reset();
}

void SearchAction::FindTargetInventory(const std::string& inventoryName, const std::string& playerId) {
    _targetInventory.Reset(inventoryName.empty() ? nullptr
                                                 : framework::Inventory::FindInventory(inventoryName, playerId));
}

void SearchAction::OnLateUpdate() {
    if (!_using) return;
    _openTime -= engine::Time::DeltaTime();
    // The share of time gone by: with OpenTime 3 and 0.75 left the bar shows 0.75. An OpenTime of
    // zero shows a full bar instead of dividing by zero.
    SetFill(OpenTime > 0.0f ? (OpenTime - _openTime) / OpenTime : 1.0f);
    if (_openTime < 0.0f) Complete();
}

void SearchAction::Complete() {
    // Cleared first, so a trigger exit raised while the pile is being switched off would find no
    // search to cancel.
    _using = false;
    _searchSound.Stop();
    if (Model) Model->SetOpen(false);
    // The draw replaces a fixed Item. The null checks below cover a draw without loot: the pile
    // still goes, but no Pick is sent.
    if (LootTable) Item = LootTable->GetLoot();
    const glm::vec3 at = GetTransform().Position();
    // Formatted in place: a search that ends in the middle of a fight allocates nothing for it.
    char line[192];
    int n = Item ? std::snprintf(line, sizeof line, "[inv] searched %s: %s x%d", Owner().Name().c_str(),
                                 Item->ItemID.c_str(), TypeCount)
                 : std::snprintf(line, sizeof line, "[inv] searched %s: nothing", Owner().Name().c_str());
    // snprintf returns the length the whole text needs, so 192 or more means it was cut and a
    // negative number means it failed; both take the allocating path, which logs the full text.
    if (n > 0 && static_cast<size_t>(n) < sizeof line)
        engine::Log::Info(std::string_view(line, static_cast<size_t>(n)));
    else
        engine::Log::Info("[inv] searched " + Owner().Name() + ": " +
                          (Item ? Item->ItemID + " x" + std::to_string(TypeCount) : std::string("nothing")));
    if (Item) {
        if (Sfx) {
            framework::SoundOptions options;
            options.Track = framework::SoundTrack::Sfx;
            options.Location = at;
            framework::SoundManager::PlaySound(Sfx, options);
        }
        // The loot travels as an event naming the item's own inventory; _targetInventory plays no
        // part in it.
        framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, Item->TargetInventoryName,
                                           Item, TypeCount, 0, PLAYER_ID);
        GameBase::LightImpact();
    }
    Owner().SetActive(false);
    StopForcedCrouch();
    if (UseFeedbacks) UseFeedbacks->PlayFeedbacks(at);
    _used = true;
}

void SearchAction::SetFill(float amount) {
    if (Progress) Progress->SetFillAmount(amount);
}
