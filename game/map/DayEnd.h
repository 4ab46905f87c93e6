#pragma once

// The end of a day on the road: the next day and the place ridden to are stored together, so a
// crash never leaves the new day at the old place or the old day at the new one.
class DayEnd {
public:
    // Level + 1, Map := LevelMap (an unset LevelMap stores none) and the place ridden to in one
    // transaction of the store, then the flush with its backup. False when the store refused:
    // nothing changed.
    static bool Store();
};
