#pragma once
#include <optional>
#include <string>

// Where a run stands among its maps, kept with the day: the world map in play (its own seed),
// the one node the player stands on, and the linear stretch between two world maps. Stored as
// one text under "MapPlace", so the day and the place are written in the same transaction.
struct MapPlace {
    int Run = 0;       // the run's seed: a place of an earlier run is not this run's
    int Seed = 0;      // the world map's seed; on the linear stretch, the next world map's
    int Node = 0;      // index of the current node among the world map's placers
    int Linear = 0;    // 0 on a world map; s >= 1 on the stretch, standing on its placer s - 1
    std::string Entry; // the place the map was joined on from (its placer 0); empty: the scene's

    // "run/seed/node/linear/entry".
    std::string Format() const;
    // Nothing when the text is not five fields of that form (numbers in range, node and
    // stretch not negative, an entry without control characters or slashes).
    static std::optional<MapPlace> Parse(const std::string& text);

    // The seed of the map that joins on after the one with this seed: follows from it, so a
    // run replays the same maps.
    static int NextSeed(int seed);
    // A seed for a map that must be made afresh at a day, from the run's seed.
    static int FreshSeed(int runSeed, int day);

    // The stored place when it belongs to this run; nothing for a fresh run or an old save.
    // A stored text that does not parse is said once in the log (why is set to the reason).
    static std::optional<MapPlace> Stored(std::string* why = nullptr);
    // The map scene the run is on: "map_linear" on the stretch, else "map".
    static std::string SceneName();

    bool operator==(const MapPlace&) const = default;
};
