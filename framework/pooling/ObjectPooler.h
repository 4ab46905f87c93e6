#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"
#include "framework/health/CallbackList.h"

#include <functional>
#include <vector>

namespace framework {

class ObjectPooler;

// Put on every pooled object by its pooler: tells the pooler when the object is
// destroyed, and sends it back (deactivates it) after LifeTime seconds when that is set.
class PooledObject : public engine::Component {
public:
    float LifeTime = 0.0f; // seconds of scaled time active before going back; 0 keeps it out

    void ReturnToPool() { Owner().SetActive(false); }
    ObjectPooler* Pooler() const { return _pooler; }

    void OnEnable() override { _age = 0.0f; }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class ObjectPooler;
    ObjectPooler* _pooler = nullptr;
    float _age = 0.0f;
};

// Hands out inactive copies of templates, made in advance. Taking an object does not
// activate it: the caller places it and calls SetActive(true); deactivating it puts it
// back. The pool fills at start, or on the first request, whichever comes first.
class ObjectPooler : public engine::Component {
public:
    // An inactive pooled object, or nullptr when every one is out and the pool cannot grow.
    virtual engine::GameObject* GetPooledGameObject() = 0;
    virtual void FillObjectPool() = 0;
    bool PoolFilled() const { return _filled; }
    void FillIfNeeded();

    // Called for every object as it joins the pool (set its values up here).
    int AddOnObjectAdded(std::function<void(engine::GameObject&)> cb) { return _objectAdded.Add(std::move(cb)); }
    void RemoveOnObjectAdded(int id) { _objectAdded.Remove(id); }
    // Builds pool objects in code instead of from a template.
    std::function<engine::GameObject*(engine::World&)> Factory;

    void OnStart() override { FillIfNeeded(); }
    void OnDestroy() override;

protected:
    struct PoolList {
        std::vector<engine::GameObject*> Objects;
        size_t Next = 0;
        // The next inactive one, round robin so the longest idle goes first.
        engine::GameObject* TakeInactive();
        int InactiveCount() const;
    };
    // One inactive copy of the template (or of Factory), added to pool; nullptr when none.
    engine::GameObject* AddOneObjectToThePool(const engine::TemplateRef& tmpl, PoolList& pool);
    virtual void OnObjectAdded(engine::GameObject& object) { _objectAdded.Invoke(object); }
    virtual void Forget(engine::GameObject& object) = 0;
    void DestroyPool(PoolList& pool);

    bool _filled = false;

private:
    friend class PooledObject;
    CallbackList<engine::GameObject&> _objectAdded;
};

// One template, PoolSize copies; grows by one when all are out and PoolCanExpand is set.
class SimpleObjectPooler : public ObjectPooler {
public:
    engine::TemplateRef GameObjectToPool;
    int PoolSize = 20;
    bool PoolCanExpand = true;

    engine::GameObject* GetPooledGameObject() override;
    void FillObjectPool() override;
    const std::vector<engine::GameObject*>& Objects() const { return _pool.Objects; }
    int InactiveCount() const { return _pool.InactiveCount(); }

protected:
    void Forget(engine::GameObject& object) override;

public:
    void OnDestroy() override;

private:
    PoolList _pool;
};

struct MultipleObjectPoolerObject {
    engine::TemplateRef GameObjectToPool;
    int PoolSize = 10;
    bool PoolCanExpand = true;
    bool Enabled = true;
};

enum class MultiplePoolerModes { OriginalOrder, Random };

// Several templates, each with its own pool. OriginalOrder goes through the list in turn,
// skipping entries with nothing to give; Random picks among the entries that can give one.
class MultipleObjectPooler : public ObjectPooler {
public:
    std::vector<MultipleObjectPoolerObject> Pool;
    MultiplePoolerModes PoolingMode = MultiplePoolerModes::OriginalOrder;

    engine::GameObject* GetPooledGameObject() override;
    void FillObjectPool() override;
    int ObjectCount(size_t entry) const {
        return entry < _pools.size() ? static_cast<int>(_pools[entry].Objects.size()) : 0;
    }

protected:
    void Forget(engine::GameObject& object) override;

public:
    void OnDestroy() override;

private:
    engine::GameObject* TakeFrom(size_t entry);
    bool CanGive(size_t entry) const;

    std::vector<PoolList> _pools;
    size_t _turn = 0;
};

} // namespace framework
