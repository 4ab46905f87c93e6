#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

namespace engine {
class Text;
class World;
} // namespace engine

// One line over every screen for what the player must know and would not see otherwise: while
// progress does not reach the disk (a full disk at start or a write the store refused), so no one
// plays on believing the day is kept; and for a few seconds after a pick-up found no room.
class ScreenNotice : public engine::Component, public engine::EventListener<framework::InventoryEvent> {
public:
    static inline const std::string FULL_TEXT = "storage full: progress is not being saved";
    static inline const std::string UNAVAILABLE_TEXT = "storage unavailable: progress is not being saved";
    static constexpr double REFUSED_PICK_SECONDS = 3.0;

    // Puts the notice on the world's persistent scene, once.
    static ScreenNotice* Install(engine::World& world);
    // What the storage part of the notice says now; empty while progress is saved.
    static const std::string& Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnEvent(const framework::InventoryEvent& event) override;
    // The line on screen now; empty when the notice is hidden.
    const std::string& Shown() const { return _shown; }

private:
    engine::Text* _text = nullptr;
    engine::GameObject* _banner = nullptr;
    std::string _shown;
    std::string _refused;
    double _refusedUntil = 0.0;
    engine::Subscription _inventoryEvents;
};
