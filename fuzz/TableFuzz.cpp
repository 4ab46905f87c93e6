// The game's tables (levels, weapons, upgrades, locations) read into their records.
#include "FuzzSupport.h"

#include "game/core/JsonRecords.h"

#include <nlohmann/json.hpp>

namespace {

template <class T> void Read(const nlohmann::json& doc) {
    T record;
    try {
        doc.get_to(record);
    } catch (const nlohmann::json::exception&) {
        // A table that does not fit its record is an error the loader logs, not a crash.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    Read<LevelsJson>(doc);
    Read<WeaponsJson>(doc);
    Read<UpgradesJson>(doc);
    Read<LocationsJson>(doc);
    return 0;
}
