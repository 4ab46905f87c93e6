#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Ids are unique across every list, so one id can be tried on several lists.
struct CallbackIds {
    static inline int Next = 0;
};

// Callbacks removed by the id Add returned. A callback may add or remove
// callbacks (itself too) while the list is being raised; added ones start with
// the next raise.
template <class... Args> class Callbacks {
public:
    using Callback = std::function<void(Args...)>;
    using Fn = Callback;

    int Add(Callback cb) {
        int id = ++CallbackIds::Next;
        _items.push_back(std::make_unique<Item>(Item{id, std::move(cb), false}));
        return id;
    }
    // False when no callback of this list has the id.
    bool Remove(int id) {
        bool found = false;
        for (auto& item : _items)
            if (item->Id == id && !item->Removed) {
                item->Removed = true;
                found = true;
            }
        if (found && _depth == 0) Compact();
        return found;
    }
    // Raises in place: each callback lives in its own node, which stays put while the list
    // grows and is freed only once no raise is running, so one that removes itself (or adds
    // others) finishes safely.
    void Invoke(Args... args) {
        ++_depth;
        size_t n = _items.size();
        for (size_t i = 0; i < n && i < _items.size(); ++i) {
            Item& item = *_items[i];
            if (!item.Removed && item.Cb) item.Cb(args...);
        }
        if (--_depth == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& item : _items) n += !item->Removed && item->Cb ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& item : _items) item->Removed = true;
        if (_depth == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(_items, [](const std::unique_ptr<Item>& item) { return item->Removed || !item->Cb; });
    }
    struct Item {
        int Id;
        Callback Cb;
        bool Removed;
    };
    std::vector<std::unique_ptr<Item>> _items;
    int _depth = 0;
};

} // namespace engine
