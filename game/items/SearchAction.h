#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/sound/SoundHandle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Canvas;
class Collider;
class Image;
class SphereCollider;
} // namespace engine
namespace framework {
class Character;
class CharacterCrouch;
class FeedbackPlayer;
class Inventory;
class InventoryItem;
} // namespace framework
class InventoryLootTableAsset;
class OpenActor;

// A loot pile: standing in its trigger sphere for OpenTime seconds yields one stack of an
// item (fixed, or drawn from LootTable) through the inventory event Pick, and the pile goes.
// Leaving early cancels; a hidden pile must be come near first (DiscoverRadius).
class SearchAction : public engine::Component {
public:
    static constexpr const char* PLAYER_ID = "Player1";

    bool NeedDiscover = false;
    float DiscoverRadius = 2.5f;
    OpenActor* Model = nullptr;
    float OpenTime = 3.0f;
    engine::Image* Progress = nullptr;
    int32_t TypeCount = 1;
    std::shared_ptr<framework::InventoryItem> Item;
    std::shared_ptr<InventoryLootTableAsset> LootTable;
    std::shared_ptr<engine::AudioClip> Sfx;
    // Loops on the effects track while a search runs.
    std::shared_ptr<engine::AudioClip> SearchSfx;
    framework::FeedbackPlayer* UseFeedbacks = nullptr;

    bool Using() const { return _using; }
    bool Active() const { return !NeedDiscover || _discover; }
    bool Used() const { return _used; }
    float TimeLeft() const { return _openTime; }

    // Cancels a running search (the player left, or took up another action).
    void Skip();
    void StopForcedCrouch();
    void FindTargetInventory(const std::string& inventoryName, const std::string& playerId);
    framework::Inventory* TargetInventory() const { return _targetInventory.Get(); }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnLateUpdate() override;
    void OnDisable() override;
    bool SearchSoundPlaying() const { return _searchSound.IsPlaying(); }

private:
    void Interact();
    void Complete();
    void SetFill(float amount);

    bool _used = false;
    engine::SphereCollider* _collider = nullptr;
    bool _using = false;
    float _openTime = 0.0f;
    bool _discover = false;
    float _radius = 0.0f;
    engine::Canvas* _canvas = nullptr;
    engine::Ref<framework::Character> _character;
    engine::Ref<framework::CharacterCrouch> _characterCrouch;
    engine::Ref<framework::Inventory> _targetInventory;
    framework::SoundHandle _searchSound;
};
