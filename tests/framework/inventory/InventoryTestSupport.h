/*
 * Gives inventory tests a recorder for inventory events and a fixture that builds inventories and
 * items in a test world. The recorder keeps a copy of each event the bus hands it, so a test can
 * filter or count them by type afterwards. The fixture swaps the global resource root for the
 * content folder and puts the old root back when it ends.
 */
#pragma once
#include "engine/events/EventBus.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/resources/Resources.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/inventory/InventoryItem.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dmtest {

// Every inventory event sent while it lives.
class InventoryEventLog : public engine::EventListener<framework::InventoryEvent> {
public:
    // The bus is given this object's address, which is why copying is deleted and the destructor
    // must take the address out again before it goes stale.
    InventoryEventLog() { engine::EventBus::AddListener<framework::InventoryEvent>(this); }
    ~InventoryEventLog() override { engine::EventBus::RemoveListener<framework::InventoryEvent>(this); }
    InventoryEventLog(const InventoryEventLog&) = delete;
    InventoryEventLog& operator=(const InventoryEventLog&) = delete;

    void OnEvent(const framework::InventoryEvent& e) override { Events.push_back(e); }

    // Matches keep the order in which they arrived; a type that never came gives an empty vector,
    // and so a Count of 0.
    std::vector<framework::InventoryEvent> Of(framework::InventoryEventType type) const {
        std::vector<framework::InventoryEvent> out;
        std::copy_if(Events.begin(), Events.end(), std::back_inserter(out),
                     [type](auto& e) { return e.EventType == type; });
        return out;
    }
    size_t Count(framework::InventoryEventType type) const { return Of(type).size(); }

    std::vector<framework::InventoryEvent> Events;
};

// A world with the game's content folder, a fresh in-memory save database and no items
// loaded yet.
class InventoryTest : public WorldTest {
protected:
    // The initializer reads the old root before the body replaces it; the other way round there
    // would be nothing to restore.
    InventoryTest() : _savedRoot(engine::Resources::Root()) { engine::Resources::SetRoot(DM_CONTENT_DIR); }
    ~InventoryTest() override { engine::Resources::SetRoot(_savedRoot); }

    framework::Inventory* MakeInventory(const std::string& name, const std::string& player = "Player1",
                                        int slots = 20) {
        auto* inv = Make(name)->AddComponent<framework::Inventory>();
        inv->InventoryName = name;
        inv->PlayerID = player;
        inv->SlotCount = slots;
        return inv;
    }

    // An item made in code, for stacking cases the content does not have.
    static std::shared_ptr<framework::InventoryItem> Stackable(const std::string& id, int maximumStack) {
        auto item = std::make_shared<framework::InventoryItem>();
        item->ItemID = id;
        item->TargetInventoryName = "Main";
        item->MaximumStack = maximumStack;
        return item;
    }

    // An unknown id fails the test but does not stop it, so the caller then gets a null pointer.
    static std::shared_ptr<framework::InventoryItem> Content(const std::string& id) {
        auto item = framework::InventoryItem::FromID(id);
        EXPECT_TRUE(item) << "no item " << id << " in the content";
        return item;
    }

private:
    std::filesystem::path _savedRoot;
};

} // namespace dmtest
