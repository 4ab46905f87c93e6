#pragma once
#include <functional>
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
        _items.push_back({id, std::move(cb)});
        return id;
    }
    // False when no callback of this list has the id.
    bool Remove(int id) {
        bool found = false;
        for (auto& item : _items)
            if (item.id == id && item.cb) {
                item.cb = nullptr;
                found = true;
            }
        if (_depth == 0) Compact();
        return found;
    }
    void Invoke(Args... args) {
        ++_depth;
        size_t n = _items.size();
        for (size_t i = 0; i < n && i < _items.size(); ++i)
            if (_items[i].cb) {
                auto cb = _items[i].cb; // survives its own removal
                cb(args...);
            }
        if (--_depth == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& item : _items) n += item.cb ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& item : _items) item.cb = nullptr;
        if (_depth == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(_items, [](const Item& item) { return !item.cb; });
    }
    struct Item {
        int id;
        Callback cb;
    };
    std::vector<Item> _items;
    int _depth = 0;
};

} // namespace engine
