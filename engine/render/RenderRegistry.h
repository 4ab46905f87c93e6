#pragma once
#include "engine/scene/World.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// Everything in a world that draws, by kind: each drawable component joins its kind's list
// when it is enabled (active in the hierarchy) and leaves it when disabled or destroyed. A
// renderer walks these lists instead of every component of the world. The lists are keyed by
// type, so a drawable of a folder above this one needs no entry here.
class RenderRegistry {
public:
    explicit RenderRegistry(World&) {}

    // The enabled components of kind T (one with a `_drawSlot` and DrawList as friend).
    template <class T> DrawList<T>& List() {
        auto& slot = _lists[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<ListOf<T>>();
        return static_cast<ListOf<T>&>(*slot).Items;
    }

    // From a component's OnEnable and OnDisable.
    template <class T> static void Enable(T* c) {
        RenderRegistry& registry = c->GetWorld().template EnsureService<RenderRegistry>();
        registry.List<T>().Add(c);
    }
    template <class T> static void Disable(T* c) {
        RenderRegistry* registry = c->GetWorld().template GetService<RenderRegistry>();
        if (registry) registry->List<T>().Remove(c);
    }

    // True the first time a name is reported, so a missing mesh is logged once per world.
    bool FirstReport(const std::string& name) { return _reported.insert(name).second; }

private:
    struct AnyList {
        virtual ~AnyList() = default;
    };
    template <class T> struct ListOf final : AnyList { DrawList<T> Items; };
    std::unordered_map<std::type_index, std::unique_ptr<AnyList>> _lists;
    std::unordered_set<std::string> _reported;
};

} // namespace engine
