/*
 * Keeps the parked enemies of a level in a first-in, first-out list from which spawners take them
 * back. RegisterPool makes this pool the current one, clears the live count and must run first if
 * parked enemies are to be moved under the level's object. The destructor withdraws the pool.
 */
#include "game/enemies/CrowdPool.h"

#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/GPUEnemy.h"

#include <algorithm>

namespace {
// Room for the pool and the enemies spawners create beyond it, so parking never allocates.
constexpr size_t POOL_RESERVE = 128;
} // namespace

CrowdPool::~CrowdPool() { UnregisterPool(); }

void CrowdPool::RegisterPool(engine::Transform& parkUnder) {
    _current = this;
    LiveZombie = 0;
    _parkUnder = &parkUnder;
    _enemiesDead.reserve(POOL_RESERVE);
}

void CrowdPool::UnregisterPool() {
    // A newer pool may already have registered; the test keeps an older one from clearing its
    // pointer.
    if (_current == this) _current = nullptr;
}

GPUEnemy* CrowdPool::GetDeadEnemy() {
    while (!_enemiesDead.empty()) {
        GPUEnemy* enemy = _enemiesDead.front().Get();
        _enemiesDead.erase(_enemiesDead.begin());
        // Entries whose enemy is gone are dropped, and the loop tries the next oldest.
        if (enemy && !enemy->IsDestroyed()) return enemy;
    }
    return nullptr;
}

void CrowdPool::AddDeadEnemy(GPUEnemy* enemy) {
    if (!enemy) return;
    // Parking twice would hand the same enemy to two spawners.
    if (std::any_of(_enemiesDead.begin(), _enemiesDead.end(), [enemy](auto& e) { return e.Get() == enemy; })) return;
    if (_parkUnder) enemy->GetTransform().SetParent(_parkUnder, true);
    _enemiesDead.emplace_back(enemy);
}

size_t CrowdPool::DeadEnemyCount() const {
    return static_cast<size_t>(
        std::count_if(_enemiesDead.begin(), _enemiesDead.end(), [](auto& e) { return e.Get() != nullptr; }));
}

DM_RESET_STATICS([] { CrowdPool::LiveZombie = 0; });
