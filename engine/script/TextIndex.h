#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::script {

// Many texts looked for in every log line at once: a line costs its own length (and the texts it
// holds), not the number of texts watched. Texts are added at any time; the search structure is
// rebuilt on the next search after an addition.
class TextIndex {
public:
    // The text's id, the same for the same text.
    size_t Add(std::string_view text);
    size_t Size() const { return _texts.size(); }
    const std::string& Text(size_t id) const { return _texts[id]; }
    void Clear();

    // Calls found(id) for each text that occurs in line (an id may come more than once).
    template <class F> void Match(std::string_view line, F&& found) {
        if (_texts.empty()) return;
        if (_dirty) Build();
        for (int id : _nodes[0].ends) found(static_cast<size_t>(id)); // the empty text
        int state = 0;
        for (char c : line) {
            state = Step(state, static_cast<unsigned char>(c));
            for (int at = _nodes[state].ends.empty() ? _nodes[state].output : state; at > 0; at = _nodes[at].output)
                for (int id : _nodes[at].ends) found(static_cast<size_t>(id));
        }
    }

private:
    struct Node {
        int fail = 0;
        int output = 0; // the nearest node down the fail chain that ends a text; 0 for none
        std::vector<int> ends;
    };
    static uint64_t Key(int node, unsigned char c) { return (static_cast<uint64_t>(node) << 8) | c; }
    int Child(int node, unsigned char c) const {
        auto it = _edges.find(Key(node, c));
        return it == _edges.end() ? -1 : it->second;
    }
    int Step(int state, unsigned char c) const;
    void Build();

    std::vector<std::string> _texts;
    std::unordered_map<std::string, size_t> _ids;
    std::vector<Node> _nodes;
    std::unordered_map<uint64_t, int> _edges;
    bool _dirty = true;
};

} // namespace engine::script
