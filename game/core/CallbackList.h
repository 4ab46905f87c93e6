#pragma once
#include <functional>
#include <vector>

// Parameterless callbacks, removed by the id Add returned. A callback may remove
// itself (or others) while the list is being raised.
class CallbackList {
public:
    using Callback = std::function<void()>;

    int Add(Callback cb) {
        _items.push_back({++_nextId, std::move(cb)});
        return _nextId;
    }
    void Remove(int id) {
        for (auto& item : _items)
            if (item.id == id) item.cb = nullptr;
    }
    void Invoke() {
        size_t n = _items.size();
        for (size_t i = 0; i < n && i < _items.size(); ++i)
            if (_items[i].cb) {
                auto cb = _items[i].cb;
                cb();
            }
        std::erase_if(_items, [](const Item& item) { return !item.cb; });
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& item : _items) n += item.cb ? 1 : 0;
        return n;
    }
    void Clear() { _items.clear(); }

private:
    struct Item {
        int id;
        Callback cb;
    };
    std::vector<Item> _items;
    int _nextId = 0;
};
