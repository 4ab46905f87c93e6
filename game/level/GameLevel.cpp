#include "game/level/GameLevel.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/enemies/GPUEnemy.h"

#include <algorithm>

namespace {
// Room for the pool and the enemies spawners create beyond it, so parking never allocates.
constexpr size_t POOL_RESERVE = 128;
} // namespace

void GameLevel::OnCreate() { Register(); }

void GameLevel::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GameLevel::Register() {
    _instance = this;
    LiveZombie = 0;
    _enemiesDead.reserve(POOL_RESERVE);
}

GPUEnemy* GameLevel::GetDeadEnemy() {
    while (!_enemiesDead.empty()) {
        GPUEnemy* enemy = _enemiesDead.front().Get();
        _enemiesDead.erase(_enemiesDead.begin());
        if (enemy && !enemy->IsDestroyed()) return enemy;
    }
    return nullptr;
}

void GameLevel::AddDeadEnemy(GPUEnemy* enemy) {
    if (!enemy) return;
    // Parking twice would hand the same enemy to two spawners.
    if (std::any_of(_enemiesDead.begin(), _enemiesDead.end(), [enemy](auto& e) { return e.Get() == enemy; })) return;
    enemy->GetTransform().SetParent(&GetTransform(), true);
    _enemiesDead.emplace_back(enemy);
}

size_t GameLevel::DeadEnemyCount() const {
    return static_cast<size_t>(std::count_if(_enemiesDead.begin(), _enemiesDead.end(),
                                             [](auto& e) { return e.Get() != nullptr; }));
}

DM_REGISTER(GameLevel) { engine::RegisterComponent<GameLevel>("GameLevel"); }
