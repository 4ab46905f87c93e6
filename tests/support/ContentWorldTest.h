#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "framework/inventory/InventoryItem.h"
#include "support/TestWorld.h"

#include <filesystem>

namespace dmtest {

// A world on the game's content with flat ground at y = 0 and a fresh save database.
class ContentWorldTest : public WorldTest {
protected:
    ContentWorldTest() : _savedRoot(engine::Resources::Root()) {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::LayerTable::Load();
        auto* ground = Make("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->Size = {60, 1, 60};
    }
    ~ContentWorldTest() override { engine::Resources::SetRoot(_savedRoot); }

private:
    std::filesystem::path _savedRoot;
};

} // namespace dmtest
