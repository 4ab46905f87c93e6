#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The enabled components of one drawable kind. Adding and removing are O(1): each
// component keeps its own place in the list (`_drawSlot`, -1 when out), and removal
// moves the last entry into the hole, so the order is not creation order.
template <class T> class DrawList {
public:
    static constexpr size_t RESERVE = 1024;
    // Room up front: a drawable switched on for the first time mid-play would otherwise grow the list.
    DrawList() { _items.reserve(RESERVE); }
    void Add(T* c) {
        if (c->_drawSlot >= 0) return;
        c->_drawSlot = static_cast<int>(_items.size());
        _items.push_back(c);
    }
    void Remove(T* c) {
        int slot = c->_drawSlot;
        if (slot < 0 || static_cast<size_t>(slot) >= _items.size() || _items[static_cast<size_t>(slot)] != c) return;
        T* last = _items.back();
        _items[static_cast<size_t>(slot)] = last;
        last->_drawSlot = slot;
        _items.pop_back();
        c->_drawSlot = -1;
    }
    const std::vector<T*>& Items() const { return _items; }
    size_t Size() const { return _items.size(); }

private:
    std::vector<T*> _items;
};

} // namespace engine
