/*
 * Asks the children one after another, so the first child with a canvas in its subtree wins; null
 * means that none has one.
 */
#include "game/items/ChildCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

engine::Canvas* FirstChildCanvas(const engine::GameObject& owner) {
    for (auto* child : owner.GetTransform().Children())
        if (auto* canvas = child->Owner().GetComponentInChildren<engine::Canvas>(true)) return canvas;
    return nullptr;
}
