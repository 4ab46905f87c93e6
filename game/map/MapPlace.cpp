/*
 * Turns a run's place among its maps into one text and back, and derives map seeds by seeded
 * draws. Stored reads the saved text, has Parse check it and drops a place whose Run is not the
 * current seed; SceneName picks the scene from what is left.
 */
#include "game/map/MapPlace.h"

#include "engine/random/Random.h"
#include "game/core/GameOptions.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {
constexpr int SEED_LIMIT = 99999999;

// The whole field must be a number: "12x" stops before the end and " 12" does not start, so both
// fail, as does a value too large for int.
bool ReadInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Empty parts are kept, so "7/9/3/0/" still gives the five fields Parse asks for, the last being
// an empty Entry.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == by) parts.emplace_back();
        else parts.back().push_back(c);
    }
    return parts;
}
} // namespace

std::string MapPlace::Format() const {
    return std::to_string(Run) + "/" + std::to_string(Seed) + "/" + std::to_string(Node) + "/" +
           std::to_string(Linear) + "/" + Entry;
}

std::optional<MapPlace> MapPlace::Parse(const std::string& text) {
    auto parts = Split(text, '/');
    if (parts.size() != 5) return std::nullopt;
    MapPlace place;
    if (!ReadInt(parts[0], place.Run) || !ReadInt(parts[1], place.Seed) || !ReadInt(parts[2], place.Node) ||
        !ReadInt(parts[3], place.Linear))
        return std::nullopt;
    if (place.Node < 0 || place.Linear < 0) return std::nullopt;
    // Read as unsigned, so bytes of UTF-8 letters are above 0x7f and pass instead of turning
    // negative.
    for (unsigned char c : parts[4])
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    place.Entry = parts[4];
    return place;
}

int MapPlace::NextSeed(int seed) {
    engine::SeededRandom random(seed);
    // One draw past the map's own kind draws' first, so the next map is not this one again.
    random.Next(0, SEED_LIMIT);
    return random.Next(1, SEED_LIMIT);
}

int MapPlace::FreshSeed(int runSeed, int day) {
    engine::SeededRandom random(static_cast<int>((static_cast<int64_t>(runSeed) * 31 + day) % SEED_LIMIT));
    return random.Next(1, SEED_LIMIT);
}

std::optional<MapPlace> MapPlace::Stored(std::string* why) {
    const std::string& text = GameOptions::MapPlace();
    // No stored text is no error: why stays untouched.
    if (text.empty()) return std::nullopt;
    auto place = Parse(text);
    if (!place) {
        if (why) *why = "the stored place '" + text + "' does not read as a place";
        return std::nullopt;
    }
    if (place->Run != GameOptions::Seed()) return std::nullopt;
    return place;
}

std::string MapPlace::SceneName() {
    auto place = Stored();
    return place && place->Linear > 0 ? "map_linear" : "map";
}
