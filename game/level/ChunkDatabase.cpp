/*
 * Hands out chunk template paths from working groups copied from a constant catalogue. GetChunk
 * turns a size into footprint text, finds that group and takes a name out of it, copying the group
 * anew when it has run empty. The one instance is made on first use and lasts until ResetStatics,
 * so used names stay used from level to level.
 */
#include "game/level/ChunkDatabase.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "game/core/WeightedRandomizer.h"

#include <charconv>

std::unique_ptr<ChunkDatabase>& ChunkDatabase::Slot() {
    static std::unique_ptr<ChunkDatabase> instance;
    return instance;
}

ChunkDatabase& ChunkDatabase::Instance() {
    auto& slot = Slot();
    // The constructor is private, which std::make_unique could not reach.
    if (!slot) slot.reset(new ChunkDatabase());
    return *slot;
}

void ChunkDatabase::ResetStatics() { Slot().reset(); }

namespace {
// The catalogue as a run starts with it, one group per footprint.
const std::map<std::string, ChunkDatabase::Group>& FullCatalogue() {
    static const std::map<std::string, ChunkDatabase::Group> full = {
        {"1x1", {{"1x1_ammo_case", 7}, {"1x1_ammo_box", 5}}},
        {"2x2", {{"2x2_barrels", 5}, {"2x2_barricade", 5}, {"2x2_sandbags", 5}, {"2x2_barbedwire", 5}}},
        {"3x3", {{"3x3_trash", 5}, {"3x3_trash_loot", 5}}},
        {"4x4", {{"4x4_rocks", 5}, {"4x4_rocks_bush", 5}, {"4x4_rocks_bush_small", 5}}},
        {"5x3",
         {{"5x3_sedan", 5}, {"5x3_pickup", 5}, {"5x3_van", 5}, {"5x3_police", 5}, {"5x3_con1", 1}, {"5x3_con2", 1}}},
    };
    return full;
}
} // namespace

ChunkDatabase::ChunkDatabase()
    : _random(std::make_unique<engine::SeededRandom>(engine::Random::Range(0, 100000000))),
      _1x1(FullCatalogue().at("1x1")), _2x2(FullCatalogue().at("2x2")), _3x3(FullCatalogue().at("3x3")),
      _4x4(FullCatalogue().at("4x4")), _5x3(FullCatalogue().at("5x3")) {}

// The generator stays owned here: the returned pointer is dead after the next SetSeed or
// ResetStatics.
engine::SeededRandom* ChunkDatabase::SetSeed(int32_t seed) {
    _random = std::make_unique<engine::SeededRandom>(seed);
    return _random.get();
}

static std::string ShortestText(float v) {
    char buf[32];
    // to_chars writes no terminator, so its end pointer bounds the text. A whole 5 comes out as
    // "5", as the group keys need; 2.5 gives "2.5", which matches no group.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ChunkDatabase::Footprint(const glm::vec3& size) {
    return ShortestText(size.x) + "x" + ShortestText(size.z);
}

ChunkDatabase::Group* ChunkDatabase::FindGroup(const std::string& footprint) {
    if (footprint == "1x1") return &_1x1;
    if (footprint == "2x2") return &_2x2;
    if (footprint == "3x3") return &_3x3;
    if (footprint == "4x4") return &_4x4;
    if (footprint == "5x3") return &_5x3;
    return nullptr;
}

std::optional<std::string> ChunkDatabase::GetChunk(const glm::vec3& size) {
    std::string footprint = Footprint(size);
    Group* group = FindGroup(footprint);
    if (!group) return std::nullopt;
    if (group->empty()) {
        // Every name of the footprint has been placed once this run: the group starts over, so
        // later days keep their cover, cases and piles.
        *group = FullCatalogue().at(footprint);
        ++_refills;
        engine::Log::Info("[level] chunks: every " + footprint + " chunk has been placed; the group is refilled");
    }
    // In a full 1x1 group the case has 7 chances in 12 and the box 5; the one left over is then
    // certain to come next.
    auto name = WeightedRandomizer<std::string>::From(*group).TakeOnce();
    if (!name) return std::nullopt;
    return _path + footprint + "/" + *name;
}

glm::vec3 ChunkDatabase::GetRandomRotation() {
    // Every call advances the generator shared with the level, so an added or dropped call shifts
    // its later draws. A k of 25 gives 90 degrees.
    int k = _random->Next(0, 100);
    return {0.0f, static_cast<float>(k) * 360.0f / 100.0f, 0.0f};
}

DM_RESET_STATICS(&ChunkDatabase::ResetStatics);
