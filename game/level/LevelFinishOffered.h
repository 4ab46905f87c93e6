#pragma once

// Sent once when a level held at its end point offers the finish button, so the day never
// dead-ends when the end point's own chain cannot end it.
struct LevelFinishOffered {};
