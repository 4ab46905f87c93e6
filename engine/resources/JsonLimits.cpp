/*
 * Measures how deeply a JSON value nests with a stack of its own, and uses that measure to decide
 * whether a value may be printed in a message.
 */
#include "engine/resources/JsonLimits.h"

#include <utility>
#include <vector>

namespace engine {

size_t JsonDepth(const nlohmann::json& value, size_t limit) {
    size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        // Stopping here bounds the walk: with limit 4, a container at level 5 returns 5 at once
        // and JsonPreview does not dump the value.
        if (depth + 1 > limit) return limit + 1;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *node)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::string JsonPreview(const nlohmann::json& value) {
    constexpr size_t MAX_PREVIEW = 80;
    if (JsonDepth(value, 4) <= 4) {
        std::string text = value.dump();
        if (text.size() <= MAX_PREVIEW) return text;
        return text.substr(0, MAX_PREVIEW) + "...";
    }
    return std::string("a deeply nested ") + value.type_name();
}

} // namespace engine
