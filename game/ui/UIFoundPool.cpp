/*
 * Keeps switched-off pop-ups in a stack for reuse. Prepare fills it, Take pops from the back and
 * builds a new one when it runs dry, and Give puts a pop-up back. Prepare also sets the home that
 * Give parks them under; without one they stay under their last parent.
 */
#include "game/ui/UIFoundPool.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CResources.h"
#include "game/ui/ItemIcon.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace {
constexpr const char* TEMPLATE = "UI/Found";
}

void UIFoundPool::Prepare(engine::GameObject& home, int count) {
    _home = &home;
    // The icons' atlas is read at the first look-up: now, not at the level's first pick-up.
    engine::SpriteAtlas::Get(ItemIcon::SKIN);
    // Dead references go first, because the loop below counts entries and would otherwise make too
    // few.
    std::erase_if(_waiting, [](const auto& p) { return !p.Get(); });
    // Twice the count leaves room for extras that Take built and Give returns: 4 reserves 8. The
    // clamp stops a negative count from becoming a huge size.
    _waiting.reserve(static_cast<size_t>(std::max(count, 0)) * 2);
    while (static_cast<int>(_waiting.size()) < count) {
        engine::GameObject* popup =
            CResources::Instantiate(TEMPLATE, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &home.GetTransform());
        // Stops here, as retrying a template that cannot be made would never end the loop.
        if (!popup) return;
        popup->SetActive(false);
        _waiting.emplace_back(popup);
    }
    if (auto* ui = home.GetWorld().GetService<engine::UiSystem>()) ui->Prepare(home);
}

engine::GameObject* UIFoundPool::Take(engine::Transform& parent) {
    while (!_waiting.empty()) {
        engine::GameObject* popup = _waiting.back().Get();
        _waiting.pop_back();
        // A pop-up freed with its scene is gone for good.
        if (!popup || popup->IsDestroyed()) continue;
        popup->GetTransform().SetParent(&parent, false);
        popup->SetActive(true);
        return popup;
    }
    return CResources::Instantiate(TEMPLATE, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &parent);
}

void UIFoundPool::Give(engine::GameObject* popup) {
    if (!popup || popup->IsDestroyed()) return;
    popup->SetActive(false);
    if (auto* home = _home.Get()) popup->GetTransform().SetParent(&home->GetTransform(), false);
    // Expects one Give for each Take, since a pop-up listed twice could be handed out twice.
    _waiting.emplace_back(popup);
}

int UIFoundPool::Waiting() const {
    return static_cast<int>(std::count_if(_waiting.begin(), _waiting.end(), [](const auto& p) { return p.Get(); }));
}
