/*
 * Holds an in-memory snapshot of the player's inventory saves, tagged with its level. Keep must
 * run before a win writes its save, and Restore then puts the texts back for that level only. The
 * snapshot survives a Restore, so the same day can be retried repeatedly until Forget or a Keep
 * for another level.
 */
#include "game/core/DayStart.h"

#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "framework/inventory/Inventory.h"

const std::vector<std::string>& DayStart::SaveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* inventory : {"VantrelMainInventory", "VantrelWeaponInventory"})
            out.push_back(std::string(framework::Inventory::SAVE_PREFIX) + "Player1:" + inventory);
        return out;
    }();
    return names;
}

void DayStart::Keep(int level) {
    // A second win of the same day must not replace the snapshot, since the saves may by then hold
    // the first win's loot.
    if (_kept && _level == level) return;
    _saves.clear();
    auto& db = engine::SaveDatabase::Get();
    for (auto& name : SaveNames()) {
        std::string text;
        if (db.ReadSave(name, text)) _saves.emplace_back(name, std::move(text));
        else _saves.emplace_back(name, std::nullopt);
    }
    _kept = true;
    _level = level;
}

bool DayStart::Restore(int level) {
    if (!_kept || _level != level) return false;
    auto& db = engine::SaveDatabase::Get();
    for (auto& [name, text] : _saves) {
        // A write that fails now is kept by the database and tried again at its next write.
        if (text) db.WriteSave(name, *text);
        else db.DeleteSave(name);
    }
    engine::Log::Info("[invs] retry: the day's inventories as it began");
    return true;
}

void DayStart::Forget() {
    _kept = false;
    _level = 0;
    _saves.clear();
}
