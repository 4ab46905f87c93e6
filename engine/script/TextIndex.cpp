/*
 * Finds many texts in one pass over a line, using a trie with fail links (the Aho-Corasick
 * method). Add only records a text and marks the structure stale; the next Match calls Build, then
 * moves through the nodes with Step, one byte at a time.
 */
#include "engine/script/TextIndex.h"

#include <deque>

namespace engine::script {

size_t TextIndex::Add(std::string_view text) {
    auto [it, added] = _ids.try_emplace(std::string(text), _texts.size());
    if (added) {
        _texts.emplace_back(text);
        _dirty = true;
    }
    return it->second;
}

// Ids start again at 0 afterwards, so those handed out earlier no longer apply.
void TextIndex::Clear() {
    _texts.clear();
    _ids.clear();
    _nodes.clear();
    _edges.clear();
    _dirty = true;
}

// Falls back to ever shorter suffixes until one can be extended by c; the root ends the search.
int TextIndex::Step(int state, unsigned char c) const {
    for (;;) {
        int next = Child(state, c);
        if (next >= 0) return next;
        if (state == 0) return 0;
        state = _nodes[state].fail;
    }
}

void TextIndex::Build() {
    _nodes.assign(1, Node{});
    _edges.clear();
    for (size_t id = 0; id < _texts.size(); ++id) {
        int node = 0;
        for (char ch : _texts[id]) {
            const auto c = static_cast<unsigned char>(ch);
            int next = Child(node, c);
            if (next < 0) {
                next = static_cast<int>(_nodes.size());
                _nodes.emplace_back();
                _edges.emplace(Key(node, c), next);
            }
            node = next;
        }
        // An empty text ends at the root, node 0.
        _nodes[static_cast<size_t>(node)].ends.push_back(static_cast<int>(id));
    }
    // Fail links breadth first: a node's longest proper suffix that is also a path from the root.
    std::vector<std::vector<std::pair<unsigned char, int>>> children(_nodes.size());
    for (const auto& [key, child] : _edges)
        children[key >> 8].emplace_back(static_cast<unsigned char>(key & 0xff), child);
    std::deque<int> queue;
    for (auto [c, child] : children[0]) queue.push_back(child);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        const Node& here = _nodes[static_cast<size_t>(node)];
        const int fail = here.fail;
        // A fail node is shallower, so the breadth-first order has already settled its output.
        _nodes[static_cast<size_t>(node)].output =
            _nodes[static_cast<size_t>(fail)].ends.empty() ? _nodes[static_cast<size_t>(fail)].output : fail;
        for (auto [c, child] : children[static_cast<size_t>(node)]) {
            // With "he" and "she", the node for "she" fails to "he", so reading "she" finds both.
            _nodes[static_cast<size_t>(child)].fail = node == 0 ? 0 : Step(fail, c);
            queue.push_back(child);
        }
    }
    _dirty = false;
}

} // namespace engine::script
