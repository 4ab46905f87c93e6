#pragma once

namespace engine {
class World;
}

// Whether a tap could press something on screen now: an interactable widget of a screen canvas
// under panels that allow it, with nothing over it catching the finger, while an event system
// routes fingers.
// For the boot's "first interactive frame" figure; it looks at every component, so it is
// meant for the first frames only.
bool AcceptsPress(engine::World& world);
