#pragma once
#include "engine/core/Subscription.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Ids are unique across every list, so one id can be tried on several lists.
struct CallbackIds {
    static inline int Next = 0;
};

// The one listener list of the engine (buttons, input, selection, the event bus): callbacks
// raised in the order they were added, removed by the id Add returned or by the end of the
// Subscription that Subscribe returned. A callback may add or remove callbacks (itself too)
// while the list is being raised: removed ones get nothing more, added ones start with the
// next raise.
template <class... Args> class Callbacks {
public:
    using Callback = std::function<void(Args...)>;
    using Fn = Callback;

    Callbacks() = default;
    Callbacks(Callbacks&&) noexcept = default;
    Callbacks& operator=(Callbacks&&) noexcept = default;
    Callbacks(const Callbacks&) = delete;
    Callbacks& operator=(const Callbacks&) = delete;

    // key: what the listener is, for lists that must hold each one once (the event bus).
    int Add(Callback cb, const void* key = nullptr) { return Core().Add(std::move(cb), key); }
    Subscription Subscribe(Callback cb) { return Hold(Add(std::move(cb))); }
    // A subscription for a callback already added: it leaves the list when the subscription ends.
    Subscription Hold(int id) { return id != 0 && _core ? Subscription(_core, id) : Subscription(); }
    // False when no callback of this list has the id.
    bool Remove(int id) { return _core && _core->Unsubscribe(id); }
    // The id of the listener added with this key, 0 for none.
    int Find(const void* key) const { return _core ? _core->Find(key) : 0; }

    void Invoke(Args... args) {
        if (!_core) return;
        // The list stays alive to the end of the raise even when a callback destroys its owner.
        std::shared_ptr<List> core = _core;
        core->Invoke(args...);
    }
    size_t Count() const { return _core ? _core->Count() : 0; }
    void Clear() {
        if (_core) _core->Clear();
    }

private:
    struct Item {
        int Id;
        Callback Cb;
        const void* Key;
        bool Removed;
    };

    // Delivery walks Items, which never grows during a raise: callbacks added meanwhile wait
    // in Added, so the running callback is never moved. Removed ones are marked and swept
    // when the outermost raise ends; memory is kept, so a steady add and remove allocates nothing.
    struct List final : SubscriptionOwner {
        std::vector<Item> Items;
        std::vector<Item> Added;
        int Depth = 0;
        bool Holes = false;

        int Add(Callback cb, const void* key) {
            int id = ++CallbackIds::Next;
            (Depth > 0 ? Added : Items).push_back(Item{id, std::move(cb), key, false});
            return id;
        }
        bool Unsubscribe(int id) override {
            for (auto* items : {&Items, &Added})
                for (Item& item : *items)
                    if (item.Id == id && !item.Removed) {
                        item.Removed = true;
                        Holes = true;
                        if (Depth == 0) Sweep();
                        return true;
                    }
            return false;
        }
        int Find(const void* key) const {
            for (auto* items : {&Items, &Added})
                for (const Item& item : *items)
                    if (item.Key == key && !item.Removed) return item.Id;
            return 0;
        }
        void Invoke(Args... args) {
            ++Depth;
            for (size_t i = 0; i < Items.size(); ++i) {
                Item& item = Items[i];
                if (!item.Removed && item.Cb) item.Cb(args...);
            }
            if (--Depth == 0) Sweep();
        }
        size_t Count() const {
            size_t n = 0;
            for (auto* items : {&Items, &Added})
                for (const Item& item : *items) n += !item.Removed && item.Cb ? 1 : 0;
            return n;
        }
        void Clear() {
            for (auto* items : {&Items, &Added})
                for (Item& item : *items) item.Removed = true;
            Holes = true;
            if (Depth == 0) Sweep();
        }
        void Sweep() {
            if (Holes) {
                std::erase_if(Items, [](const Item& item) { return item.Removed || !item.Cb; });
                std::erase_if(Added, [](const Item& item) { return item.Removed || !item.Cb; });
                Holes = false;
            }
            for (Item& item : Added) Items.push_back(std::move(item));
            Added.clear();
        }
    };

    List& Core() {
        if (!_core) _core = std::make_shared<List>();
        return *_core;
    }

    std::shared_ptr<List> _core;
};

} // namespace engine
