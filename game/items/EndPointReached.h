#pragma once

namespace framework {
class Character;
}

// Sent when a character arrives at the level's end point: its walk along the path stops there.
struct EndPointReached {
    framework::Character* Character = nullptr;
};
