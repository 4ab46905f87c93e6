/*
 * Keeps inactive objects ready and hands them out again instead of making a new one for each
 * request. The base class builds and marks every object, while the derived poolers decide which
 * list it joins and which list serves a request. The active flag is the only record of whether an
 * object is taken, so one that the caller has not activated yet can be handed out a second time. A
 * marker component links each object back to its pooler, which lets destroyed objects drop out of
 * the lists.
 */
#include "framework/pooling/ObjectPooler.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace framework {

// ---------------------------------------------------------------- pooled object

void PooledObject::OnUpdate() {
    // Zero or a negative LifeTime turns the timer off. Otherwise the age counts from the last
    // activation, since OnEnable resets it, so each use gets the full time.
    if (LifeTime <= 0.0f) return;
    _age += engine::Time::DeltaTime();
    if (_age >= LifeTime) ReturnToPool();
}

void PooledObject::OnDestroy() {
    // The link is already null when the pooler itself is destroying its objects, and then there is
    // no list to leave.
    if (_pooler) _pooler->Forget(Owner());
    _pooler = nullptr;
}

// ---------------------------------------------------------------- base

void ObjectPooler::FillIfNeeded() {
    if (_filled) return;
    // Set before the fill, so a callback that asks for an object while the pool is filling does
    // not start a second fill.
    _filled = true;
    FillObjectPool();
}

engine::GameObject* ObjectPooler::PoolList::TakeInactive() {
    // The search starts at Next and wraps around: with four objects and Next at 3 it looks at 3,
    // 0, 1, 2. Next may equal or exceed the size, after the last object was taken or the list
    // shrank, and the modulo brings it back into range. An empty list skips the loop, so there is
    // no division by zero.
    for (size_t k = 0; k < Objects.size(); ++k) {
        size_t i = (Next + k) % Objects.size();
        if (!Objects[i]->ActiveSelf() && !Objects[i]->IsDestroyed()) {
            Next = i + 1;
            return Objects[i];
        }
    }
    return nullptr;
}

int ObjectPooler::PoolList::InactiveCount() const {
    return static_cast<int>(
        std::count_if(Objects.begin(), Objects.end(), [](auto* o) { return !o->ActiveSelf() && !o->IsDestroyed(); }));
}

engine::GameObject* ObjectPooler::AddOneObjectToThePool(const engine::TemplateRef& tmpl, PoolList& pool) {
    engine::World& world = GetWorld();
    engine::GameObject* object = nullptr;
    // A Factory takes precedence over the template, which is then not looked at.
    if (Factory) {
        object = Factory(world);
    } else if (tmpl.Empty()) {
        engine::Log::Warning("[pooling] " + Owner().Path() + ": nothing to pool (no template)");
    } else if (auto t = engine::Resources::Template(tmpl.Path)) {
        object = engine::ContentLoader::Instantiate(world, *t, nullptr, Owner().GetScene());
    } else {
        engine::Log::Warning("[pooling] " + Owner().Path() + ": no template '" + tmpl.Path + "'");
    }
    if (!object) return nullptr;
    object->GetTransform().SetParent(nullptr);
    // The marker must be created (so it hears of the object's destruction), and components
    // are created only on active objects.
    if (!object->ActiveSelf()) object->SetActive(true);
    // A template may bring its own PooledObject with a LifeTime set. That one is kept, and a plain
    // marker is added only when there is none.
    auto* marker = object->GetComponent<PooledObject>();
    if (!marker) marker = object->AddComponent<PooledObject>();
    marker->_pooler = this;
    // The object is inactive before it joins the list, so it counts as available and the added
    // callbacks receive it in that state.
    object->SetActive(false);
    pool.Objects.push_back(object);
    OnObjectAdded(*object);
    return object;
}

void ObjectPooler::DestroyPool(PoolList& pool) {
    for (auto* o : pool.Objects) {
        // The link is cut before the object is destroyed. Otherwise the marker's OnDestroy would
        // call Forget and erase from the list being walked here.
        if (auto* marker = o->GetComponent<PooledObject>()) marker->_pooler = nullptr;
        GetWorld().Destroy(o);
    }
    pool.Objects.clear();
}

// Marking the pool as filled turns any later FillIfNeeded into a no-op, so a destroyed pooler
// makes no new objects.
void ObjectPooler::OnDestroy() { _filled = true; }

// ---------------------------------------------------------------- simple

void SimpleObjectPooler::FillObjectPool() {
    // A negative PoolSize is raised to 0 first, because cast to size_t it would ask for an
    // enormous reservation. The loop stops at the first failure, since the same template would
    // fail again for each remaining copy.
    _pool.Objects.reserve(static_cast<size_t>(std::max(0, PoolSize)));
    for (int i = 0; i < PoolSize; ++i)
        if (!AddOneObjectToThePool(GameObjectToPool, _pool)) break;
}

engine::GameObject* SimpleObjectPooler::GetPooledGameObject() {
    if (IsDestroyed()) return nullptr;
    FillIfNeeded();
    if (auto* o = _pool.TakeInactive()) return o;
    if (!PoolCanExpand) return nullptr;
    return AddOneObjectToThePool(GameObjectToPool, _pool);
}

void SimpleObjectPooler::Forget(engine::GameObject& object) { std::erase(_pool.Objects, &object); }

void SimpleObjectPooler::OnDestroy() {
    ObjectPooler::OnDestroy();
    DestroyPool(_pool);
}

// ---------------------------------------------------------------- multiple

void MultipleObjectPooler::FillObjectPool() {
    // Lists match entries by index as they stand at fill time. Entries added to Pool later have no
    // list, which is why requests use the smaller of the two sizes.
    _pools.assign(Pool.size(), {});
    for (size_t e = 0; e < Pool.size(); ++e) {
        _pools[e].Objects.reserve(static_cast<size_t>(std::max(0, Pool[e].PoolSize)));
        for (int i = 0; i < Pool[e].PoolSize; ++i)
            if (!AddOneObjectToThePool(Pool[e].GameObjectToPool, _pools[e])) break;
    }
}

bool MultipleObjectPooler::CanGive(size_t e) const {
    if (e >= _pools.size() || !Pool[e].Enabled) return false;
    // An entry that may grow counts as able to give even when all its objects are out. Growing can
    // still fail, so TakeFrom may return nullptr after this said true.
    return Pool[e].PoolCanExpand || _pools[e].InactiveCount() > 0;
}

engine::GameObject* MultipleObjectPooler::TakeFrom(size_t e) {
    if (auto* o = _pools[e].TakeInactive()) return o;
    return Pool[e].PoolCanExpand ? AddOneObjectToThePool(Pool[e].GameObjectToPool, _pools[e]) : nullptr;
}

engine::GameObject* MultipleObjectPooler::GetPooledGameObject() {
    if (IsDestroyed()) return nullptr;
    FillIfNeeded();
    size_t n = std::min(Pool.size(), _pools.size());
    if (n == 0) return nullptr;
    if (PoolingMode == MultiplePoolerModes::Random) {
        // Counts the entries that can give, then walks to the picked one, so entries that cannot
        // give don't skew the odds. If entries 0 and 2 qualify, a pick of 1 passes 0, skips 1 and
        // lands on 2.
        int candidates = 0;
        for (size_t e = 0; e < n; ++e)
            if (CanGive(e)) ++candidates;
        if (candidates == 0) return nullptr;
        int pick = engine::Random::Range(0, candidates);
        for (size_t e = 0; e < n; ++e)
            if (CanGive(e) && pick-- == 0) return TakeFrom(e);
        return nullptr;
    }
    for (size_t k = 0; k < n; ++k) {
        // Tries each entry once, beginning with the one whose turn it is. With three entries and
        // _turn at 2 the order is 2, 0, 1; if 2 has nothing and 0 gives, _turn becomes 1. The turn
        // moves only when an object is handed out.
        size_t e = (_turn + k) % n;
        if (!CanGive(e)) continue;
        if (auto* o = TakeFrom(e)) {
            _turn = e + 1;
            return o;
        }
    }
    return nullptr;
}

void MultipleObjectPooler::Forget(engine::GameObject& object) {
    // The object does not know which entry it came from, so every list is searched.
    for (auto& p : _pools) std::erase(p.Objects, &object);
}

void MultipleObjectPooler::OnDestroy() {
    ObjectPooler::OnDestroy();
    for (auto& p : _pools) DestroyPool(p);
}

// ---------------------------------------------------------------- content

DM_REGISTER(ObjectPooler) {
    engine::EnumNames::Register<MultiplePoolerModes>(
        {{"OriginalOrder", MultiplePoolerModes::OriginalOrder}, {"Random", MultiplePoolerModes::Random}});
    engine::RegisterComponent<PooledObject>("PooledObject").Field("LifeTime", &PooledObject::LifeTime);
    engine::RegisterComponent<SimpleObjectPooler>("SimpleObjectPooler")
        .Field("GameObjectToPool", &SimpleObjectPooler::GameObjectToPool)
        .Field("PoolSize", &SimpleObjectPooler::PoolSize)
        .Field("PoolCanExpand", &SimpleObjectPooler::PoolCanExpand);
    engine::RegisterRecord<MultipleObjectPoolerObject>("MultipleObjectPoolerObject")
        .Field("GameObjectToPool", &MultipleObjectPoolerObject::GameObjectToPool)
        .Field("PoolSize", &MultipleObjectPoolerObject::PoolSize)
        .Field("PoolCanExpand", &MultipleObjectPoolerObject::PoolCanExpand)
        .Field("Enabled", &MultipleObjectPoolerObject::Enabled);
    engine::RegisterComponent<MultipleObjectPooler>("MultipleObjectPooler")
        .Field("Pool", &MultipleObjectPooler::Pool)
        .Field("PoolingMode", &MultipleObjectPooler::PoolingMode);
}

} // namespace framework
