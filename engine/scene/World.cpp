/*
 * Runs a game world: it owns the scenes and objects, calls the component hooks and drives each
 * frame. Creating an object puts it in a creation-ordered list and in its scene's roots. Enabling
 * a component calls its create and enable hooks and queues its start, and Step then works through
 * fixed updates, starts, updates, routines, delayed calls and late updates. Destroying only marks
 * and queues; FinishDestruction runs the last hooks, frees memory and closes gaps in the lists.
 * Hooks may add to these lists while they are walked, so loops go by index and removals are
 * flagged or blanked, then swept later.
 */
#include "engine/scene/World.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
World* g_current = nullptr;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
} // namespace

// Records when a routine may go on. The deadline is read back against the same clock it was taken
// from, so a RealSeconds wait follows unscaled time. Frame and Until waits leave the deadline
// untouched because they never read it.
void SuspendRoutine(Routine::Handle h, Routine::promise_type::Wait wait, double amount) {
    auto& p = h.promise();
    p.wait = wait;
    p.suspendedFrame = Time::FrameCount();
    if (wait == Routine::promise_type::Wait::Seconds) p.until = Time::Seconds() + amount;
    else if (wait == Routine::promise_type::Wait::RealSeconds) p.until = Time::UnscaledSeconds() + amount;
}

World::World() {
    Time::Reset();
    // The persistent scene is added directly, not through CreateScene, which would have made it
    // the active scene.
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    _persistent = _scenes.back().get();
    _components.reserve(1024);
    for (auto& list : _phaseLists) list.reserve(1024);
    _pendingStarts.reserve(256);
    _routines.reserve(64);
    _invokes.reserve(64);
    g_current = this;
}

World::~World() {
    _tearingDown = true;
    for (auto& s : _scenes)
        for (auto* root : std::vector<GameObject*>(s->_roots)) Destroy(root);
    // Destroy has only marked the objects, so the disable and destroy hooks run here, while the
    // services, the routine list and the current-world pointer are still in place for them to use.
    FinishDestruction();
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    _invokes.clear();
    _objects.clear();
    _services.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    // The assert is compiled out under NDEBUG, so callers that may run without a world must ask
    // HasCurrent first.
    assert(g_current && "no world is running");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* s = _scenes.back().get();
    // The first scene created becomes active, as does one created while the active scene is
    // unloading. Otherwise the active scene stays as it is.
    if (!_activeScene || _activeScene->_unloading) _activeScene = s;
    return *s;
}

void World::DontDestroyOnLoad(GameObject* object) { MoveToScene(object, _persistent); }

void World::MoveToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->IsDestroyed()) return;
    // The whole tree moves even when a child is passed in, so a tree is not split between two
    // scenes. The root leaves the old list before its scene changes and joins the new list after.
    GameObject& root = object->GetTransform().Root().Owner();
    if (root.GetScene() == scene) return;
    root.DetachFromSceneRoots();
    root.MoveToScene(scene);
    root.AttachToSceneRoots();
}

// Unloading scenes are passed over, so a replacement with the same name can be found while the old
// scene still waits for the end of the frame.
Scene* World::FindScene(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->Name() == name && !s->_unloading && s.get() != _persistent) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == _persistent) return;
    // Only a flag is set here; FinishDestruction destroys the roots and drops the scene.
    scene->_unloading = true;
    if (_activeScene == scene) {
        _activeScene = nullptr;
        // There is no early exit, so the newest remaining scene wins: with A, B and C loaded,
        // unloading C makes B active, while unloading A makes C active. With none left, the active
        // scene stays null and NewObject makes one on demand.
        for (auto& s : _scenes)
            if (!s->_unloading && s.get() != _persistent) _activeScene = s.get();
    }
}

void World::UnloadAllScenes(Scene* except) {
    for (auto& s : _scenes)
        if (s.get() != except) UnloadScene(s.get());
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Scene* scene, bool awake) {
    if (!scene) scene = _activeScene ? _activeScene : &CreateScene("Untitled");
    auto obj = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject* raw = obj.get();
    // The object's slot in the list, taken before the push. FreeObject uses it to empty the slot
    // without a search, so it must be renumbered whenever the list closes up.
    raw->_index = _objects.size();
    raw->_woken = awake;
    _objects.push_back(std::move(obj));
    scene->_roots.push_back(raw);
    return raw;
}

GameObject* World::CreateObject(std::string name, Scene* scene) { return NewObject(std::move(name), scene, true); }

GameObject* World::CreateObjectAsleep(std::string name, Scene* scene) {
    return NewObject(std::move(name), scene, false);
}

void World::WakeTree(GameObject* root) {
    if (!root || root->_destroyed) return;
    root->_woken = true;
    if (root->_activeInHierarchy) WakeObject(root);
    // Copied because hooks in the children may reparent objects during the loop. The copy is taken
    // after the root's own hooks, so children they add are included.
    auto children = root->GetTransform().Children();
    for (auto* c : children) WakeTree(&c->Owner());
}

void World::Register(Component* c) {
    c->_worldIndex = _components.size();
    _components.push_back(c);
    // A new component joins all three lists whatever its phase bits say; RunPhase drops it from a
    // list once a call there leaves the bit clear.
    for (auto& list : _phaseLists) list.push_back(c);
}

// Walks the components in creation order, which keeps the update order stable. Null entries must
// be gone first, since each pointer is read.
void World::RebuildPhaseLists() {
    static constexpr unsigned char BITS[3] = {Component::FIXED_UPDATES, Component::UPDATES, Component::LATE_UPDATES};
    for (int p = 0; p < 3; ++p) {
        _phaseLists[p].clear();
        for (auto* c : _components)
            if (c->_phases & BITS[p]) _phaseLists[p].push_back(c);
    }
}

template <class Hook> void World::RunPhase(int phase, unsigned char bit, Hook hook) {
    auto& list = _phaseLists[phase];
    bool dropped = false;
    size_t n = list.size(); // components added meanwhile start next frame
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, because a hook that adds a component can make the list
        // reallocate.
        Component* c = list[i];
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        hook(c);
        dropped |= !(c->_phases & bit);
    }
    // Removal waits until the loop is over so that no index shifts and no component misses its
    // turn.
    if (dropped) std::erase_if(list, [bit](Component* c) { return !(c->_phases & bit); });
}

void World::WakeObject(GameObject* o) {
    // The size is read again on each pass, so components that a hook adds to this object are
    // reached too.
    for (size_t i = 0; i < o->_components.size(); ++i) EnableComponent(o->_components[i].get());
}

void World::EnableComponent(Component* c) {
    if (c->_destroyed || !c->_owner->_activeInHierarchy || c->_owner->_destroyed) return;
    // OnCreate runs once in a component's life, and also for a disabled component as long as its
    // object is active.
    if (!c->_created) {
        c->_created = true;
        c->OnCreate();
    }
    // Checked after OnCreate, which may itself have disabled the component or its object. The flag
    // is set before OnEnable so that a nested call cannot run the hook twice.
    if (c->_enabled && !c->_enabledCalled && c->IsActiveAndEnabled()) {
        c->_enabledCalled = true;
        c->OnEnable();
        // A component disabled before its start keeps its place in the queue, and this test stops
        // a later enable from adding it again.
        if (!c->_started && !c->_pendingStart) {
            c->_pendingStart = true;
            _pendingStarts.push_back(c);
        }
    }
}

void World::DisableComponent(Component* c) {
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    // Routines survive when only the component is disabled; they end when its object becomes
    // inactive in the hierarchy.
    if (!c->_owner->_activeInHierarchy) StopRoutines(c);
}

void World::Destroy(GameObject* object) {
    if (!object || object->_destroyed) return;
    // Every object of the tree is queued: a child moved away from its destroyed
    // parent before the end of the frame must still be freed.
    struct Mark {
        static void Run(GameObject* o, std::vector<GameObject*>& queue) {
            if (o->_destroyed) return; // already queued with its subtree
            o->_destroyed = true;
            queue.push_back(o);
            for (auto* c : o->GetTransform().Children()) Run(&c->Owner(), queue);
        }
    };
    Mark::Run(object, _destroyQueue);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyed || component->_owner->_destroyed) return;
    component->_destroyed = true;
    _componentDestroyQueue.push_back(component);
}

GameObject* World::FindObject(std::string_view name) const {
    for (auto& o : _objects)
        if (o->_activeInHierarchy && !o->_destroyed && o->Name() == name) return o.get();
    return nullptr;
}

GameObject* World::FindByPath(std::string_view path) const {
    auto slash = path.find('/');
    // For "a/b/c" the root name is "a" and the rest is "b/c". If a root named "a" has no such
    // child, the search goes on to the next root of that name.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& s : _scenes) {
        if (s->_unloading) continue;
        for (auto* root : s->_roots) {
            if (root->_destroyed || root->Name() != first) continue;
            if (Transform* t = root->GetTransform().Find(rest)) return &t->Owner();
        }
    }
    return nullptr;
}

bool World::IsLive(const GameObject* object) const {
    if (!object) return false;
    // Slots emptied during destruction hold null and cannot match, since a null argument was
    // turned away above.
    for (auto& o : _objects)
        if (o.get() == object) return true;
    return false;
}

bool World::IsLive(const Transform* transform) const {
    if (!transform) return false;
    for (auto& o : _objects)
        if (&o->GetTransform() == transform) return true;
    return false;
}

bool World::IsLive(const Component* component) const {
    if (!component) return false;
    return std::find(_components.begin(), _components.end(), component) != _components.end();
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (o->_activeInHierarchy && !o->_destroyed && o->Tag() == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- destruction

void World::TearDown(GameObject* o) {
    // Runs the hooks for the object first, then for its children, and frees nothing. Going by
    // index allows for hooks that add components.
    for (size_t i = 0; i < o->_components.size(); ++i) {
        Component* c = o->_components[i].get();
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
        // OnDestroy is paired with OnCreate, so a component that never woke gets neither.
        if (c->_created) c->OnDestroy();
        c->_destroyed = true;
        // Routines and delayed calls hold a bare pointer to their owner, so they must end before
        // FreeObject releases it.
        StopRoutines(c);
        CancelInvokes(c);
    }
    auto children = o->GetTransform().Children();
    for (auto* c : children) TearDown(&c->Owner());
}

void World::FreeObject(GameObject* o) {
    // Copied because each child erases itself from this object's child list as it is freed.
    auto children = o->GetTransform().Children();
    for (auto* c : children) FreeObject(&c->Owner());
    for (auto& c : o->_components) {
        // Blanked rather than erased, so the stored indexes of the other components stay right
        // until FinishDestruction renumbers them.
        _components[c->_worldIndex] = nullptr;
        _componentHoles = true;
        if (c->_pendingStart) std::replace(_pendingStarts.begin(), _pendingStarts.end(), c.get(), (Component*)nullptr);
    }
    Transform& t = o->GetTransform();
    if (t._parent) std::erase(t._parent->_children, &t);
    else if (o->_scene) std::erase(o->_scene->_roots, o);
    // Freed now; the list closes up at the end of destruction, keeping creation order.
    _objects[o->_index].reset();
    _objectHoles = true;
}

void World::FinishDestruction() {
    for (auto& s : _scenes)
        if (s->_unloading)
            for (auto* root : std::vector<GameObject*>(s->_roots)) Destroy(root);

    // Disable and destroy hooks may destroy more, so passes repeat until both queues are empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // The queue is moved out first, so that anything a hook queues lands in a fresh list and
        // not in the one being walked.
        auto comps = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto* c : comps) {
            if (c->_owner->_destroyed) continue; // goes with its object
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_created) c->OnDestroy();
            StopRoutines(c);
            CancelInvokes(c);
            _components[c->_worldIndex] = nullptr;
            _componentHoles = true;
            if (c->_pendingStart) std::replace(_pendingStarts.begin(), _pendingStarts.end(), c, (Component*)nullptr);
            // Kept aside because the erase below frees the component, after which its owner field
            // cannot be read.
            GameObject* owner = c->_owner;
            auto& owned = owner->_components;
            owned.erase(std::find_if(owned.begin(), owned.end(), [c](auto& p) { return p.get() == c; }));
            ++owner->_componentsVersion; // c is gone now
        }

        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        std::vector<GameObject*> roots;
        for (auto* o : objects) {
            // Keeps only the topmost destroyed objects. If P and its child C are both queued, C is
            // skipped, because the recursion from P reaches it and it would otherwise be freed
            // twice. If C has since moved under a live parent, it counts as a root of its own.
            bool underDestroyed = false;
            for (Transform* p = o->GetTransform().Parent(); p && !underDestroyed; p = p->Parent())
                underDestroyed = p->Owner()._destroyed;
            if (!underDestroyed) roots.push_back(o);
        }
        // All trees run their hooks before any is freed, so a hook in one can still read objects
        // in another from the same batch.
        for (auto* o : roots) TearDown(o);
        for (auto* o : roots) FreeObject(o);
    }

    // Scenes go after their objects, because FreeObject still edits the scene's root list.
    std::erase_if(_scenes, [this](auto& s) { return s->_unloading && s.get() != _persistent; });

    if (_objectHoles) {
        std::erase(_objects, nullptr);
        // Closing the gaps moves later objects down: in [a, null, c], c goes from slot 2 to slot 1
        // and its index must follow.
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_index = i;
        _objectHoles = false;
    }
    if (_componentHoles) {
        std::erase(_components, nullptr);
        for (size_t i = 0; i < _components.size(); ++i) _components[i]->_worldIndex = i;
        _componentHoles = false;
        RebuildPhaseLists(); // they still point at the freed ones
    }
    std::erase_if(_routines, [](const RoutineEntry& r) { return !r.handle; });
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.dead; });
}

// ---------------------------------------------------------------- routines and delayed calls

void World::AddRoutine(Component* owner, Routine::Handle h) {
    if (!h) return;
    // Registered before its first run, so a stop from inside that run reaches it.
    _routines.push_back({owner, h, true});
    size_t index = _routines.size() - 1;
    h.resume();                     // runs up to the first wait
    auto& entry = _routines[index]; // the list may have grown meanwhile
    entry.running = false;
    // A coroutine may be destroyed only while suspended, so a stop made from inside the run just
    // sets the flag, and the handle is destroyed here once control is back.
    if (h.done() || entry.stopped) {
        h.destroy();
        entry.handle = {};
    }
}

void World::StopRoutines(Component* owner) {
    for (auto& r : _routines) {
        if (r.owner != owner || !r.handle) continue;
        if (r.running) {
            r.stopped = true;
        } else {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void World::AddInvoke(Component* owner, float delay, float repeat, std::function<void()> fn) {
    // The due time is on the Time::Seconds clock. A repeat of zero or less means a single call.
    _invokes.push_back({owner, Time::Seconds() + delay, repeat, std::move(fn)});
}

void World::CancelInvokes(Component* owner) {
    // Marked, not erased, since a delayed call may cancel its owner's calls while the list is
    // being walked.
    for (auto& e : _invokes)
        if (e.owner == owner) e.dead = true;
}

bool World::HasInvokes(const Component* owner) const {
    return std::any_of(_invokes.begin(), _invokes.end(),
                       [owner](const InvokeEntry& e) { return e.owner == owner && !e.dead; });
}

void World::RunRoutinesAndInvokes() {
    using Wait = Routine::promise_type::Wait;
    // Routines added during this pass lie beyond the count and wait for a later frame.
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (!_routines[i].handle || _routines[i].owner->IsDestroyed()) continue;
        auto h = _routines[i].handle;
        auto& p = h.promise();
        // A wait always lasts into a later frame: a routine suspended in frame 10 is skipped for
        // the rest of frame 10 and first looked at in frame 11.
        if (p.suspendedFrame >= Time::FrameCount()) continue;
        bool ready = false;
        switch (p.wait) {
        case Wait::Frame: ready = true; break;
        case Wait::Seconds: ready = Time::Seconds() >= p.until; break;
        case Wait::RealSeconds: ready = Time::UnscaledSeconds() >= p.until; break;
        // With no predicate set, the routine is never ready.
        case Wait::Until: ready = p.predicate && p.predicate(); break;
        }
        if (!ready) continue;
        _routines[i].running = true;
        h.resume();
        // The vector may have grown while the routine ran.
        auto& entry = _routines[i];
        entry.running = false;
        if (h.done() || entry.stopped) {
            h.destroy();
            entry.handle = {};
        }
    }

    size_t m = _invokes.size();
    for (size_t i = 0; i < m; ++i) {
        if (_invokes[i].dead || Time::Seconds() < _invokes[i].due) continue;
        Component* owner = _invokes[i].owner;
        if (owner->IsDestroyed()) {
            _invokes[i].dead = true;
            continue;
        }
        // The next due time counts from the last one, not from now, so repeats don't drift. Due at
        // 1.0 with repeat 0.5 and the clock at 2.1, it runs once and is next due at 1.5, catching
        // up by one call per frame. A single call is marked dead before it runs, so HasInvokes no
        // longer counts it.
        if (_invokes[i].repeat > 0) _invokes[i].due += _invokes[i].repeat;
        else _invokes[i].dead = true;
        auto fn = _invokes[i].fn; // the call may add invokes and move the vector
        fn();
    }
}

// ---------------------------------------------------------------- frame loop

int World::AddPhaseHook(Phase phase, std::function<void()> hook) {
    // Ids are shared by all phases, which is why RemovePhaseHook needs no phase.
    int id = _nextHookId++;
    _hooks[static_cast<int>(phase)].push_back({id, std::make_shared<std::function<void()>>(std::move(hook))});
    return id;
}

void World::RemovePhaseHook(int id) {
    for (auto& list : _hooks)
        for (auto& h : list)
            if (h.id == id) h.removed = true;
}

void World::RunHooks(Phase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    // Hooks added while this phase runs first get called the next time it runs.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].removed || !*list[i].fn) continue;
        auto fn = list[i].fn; // the list may grow or drop this entry during the call
        (*fn)();
    }
    std::erase_if(list, [](const HookEntry& h) { return h.removed; });
}

void World::RunStarts() {
    // The size is read again each time, so components enabled by an OnStart are started in this
    // same pass.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i];
        if (!c || c->_started || !c->_created || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->_pendingStart = false;
        c->OnStart();
    }
    // Components that are inactive now stay queued and are tried again next frame.
    std::erase_if(_pendingStarts, [](Component* c) { return !c || c->_started || !c->_pendingStart; });
}

void World::Step(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    RunHooks(Phase::Input);

    _fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    // The small margin lets a sum that rounding left just under a full step still count as one;
    // the remainder may then be slightly negative.
    while (_fixedAccumulator + 1e-7 >= Time::FIXED_DELTA_TIME && steps < MAX_FIXED_STEPS_PER_FRAME) {
        Time::SetInFixedStep(true);
        RunPhase(0, Component::FIXED_UPDATES, [](Component* c) { c->OnFixedUpdate(); });
        RunHooks(Phase::FixedStep);
        Time::SetInFixedStep(false);
        _fixedAccumulator -= Time::FIXED_DELTA_TIME;
        ++steps;
    }
    // Reaching the cap clears all leftover time, so one slow frame cannot load the following
    // frames with more and more steps.
    if (steps == MAX_FIXED_STEPS_PER_FRAME) _fixedAccumulator = 0.0; // too slow: drop the backlog

    // Starts come after the fixed steps, and RunPhase skips components not yet started, so a new
    // component gets its first OnUpdate this frame but its first fixed update in a later one.
    RunStarts();
    RunPhase(1, Component::UPDATES, [](Component* c) { c->OnUpdate(); });
    RunRoutinesAndInvokes();
    RunHooks(Phase::AfterUpdate);
    RunPhase(2, Component::LATE_UPDATES, [](Component* c) { c->OnLateUpdate(); });
    RunHooks(Phase::AfterLate);
    // Everything destroyed so far is gone before the last two phases. What their hooks destroy
    // stays marked until the next frame ends.
    FinishDestruction();
    RunHooks(Phase::EndOfFrame);
    RunHooks(Phase::Render);
}

void World::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

} // namespace engine
