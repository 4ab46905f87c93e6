/*
 * While enabled, it hears inventory events and passes each wanted pick-up to the canvas, with the
 * item's icon path, the quantity and the first player's position.
 */
#include "game/ui/UIPickItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/characters/Character.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/managers/LevelManager.h"
#include "game/ui/UICanvas.h"

DM_REGISTER(UIPickItem) { engine::RegisterComponent<UIPickItem>("UIPickItem"); }

void UIPickItem::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this); }
void UIPickItem::OnDisable() { _inventoryEvents.Reset(); }

void UIPickItem::OnEvent(const framework::InventoryEvent& event) {
    // Other inventory events, and picks that carry no item, are ignored.
    if (event.EventType != framework::InventoryEventType::Pick || !event.EventItem) return;
    if (event.EventItem->ItemID == "WeaponHandgun") return;
    auto* levelManager = framework::LevelManager::Instance();
    // Without a level manager, a player or a canvas the pop-up is dropped, not queued.
    if (!levelManager || levelManager->Players().empty() || !UICanvas::_instance) return;
    glm::vec3 at = levelManager->Players().front()->GetTransform().Position();
    UICanvas::_instance->FoundItem(at, event.EventItem->Icon.Path, event.Quantity);
}
