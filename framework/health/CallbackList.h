#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace framework {

// Listener ids are unique across all lists, so one Remove(id) can be tried on several.
struct CallbackIds {
    static inline int Next = 1;
};

// Listeners of one notification. Adding or removing from inside a call is safe:
// removal blanks the entry at once, additions join when the outermost call returns.
template <class... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        int id = CallbackIds::Next++;
        (_depth > 0 ? _added : _entries).push_back({id, std::move(fn)});
        return id;
    }

    bool Remove(int id) {
        if (id <= 0) return false;
        for (auto* list : {&_entries, &_added})
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].Id == id) {
                    if (_depth > 0 && list == &_entries) {
                        // Blanked, not cleared: the removed callback may be the one running.
                        (*list)[i].Id = 0;
                        _holes = true;
                    } else {
                        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    return true;
                }
        return false;
    }

    void Call(Args... args) {
        ++_depth;
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].Id != 0 && _entries[i].Call) _entries[i].Call(args...);
        if (--_depth > 0) return;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& e) { return e.Id == 0; });
            _holes = false;
        }
        for (auto& e : _added) _entries.push_back(std::move(e));
        _added.clear();
    }

    bool Empty() const { return _entries.empty() && _added.empty(); }

private:
    struct Entry {
        int Id;
        Fn Call;
    };
    std::vector<Entry> _entries, _added;
    int _depth = 0;
    bool _holes = false;
};

} // namespace framework
