#pragma once

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

// The display of a loot pile or a required-item point: the first canvas below it (not on the point
// itself), inactive ones included.
engine::Canvas* FirstChildCanvas(const engine::GameObject& owner);
