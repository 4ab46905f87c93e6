/*
 * Guards the reading of JSON content against input that is too large or too deep. ParseContentJson
 * runs a counting pass that builds nothing, then the real parse; JsonDepth measures nesting with
 * its own stack, and JsonPreview relies on it before printing a value.
 */
#include "engine/resources/JsonLimits.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// Counts objects ahead of the real parse (the parser's own callback is quadratic in
// the length of a list) and stops once there are too many.
struct StructureCounter : nlohmann::json_sax<nlohmann::json> {
    size_t structures = 0;
    bool tooMany = false;
    std::string error;
    bool Open() {
        // The 200000th object still passes and the next one stops the parse. Arrays are not
        // counted.
        if (++structures <= MAX_JSON_STRUCTURES) return true;
        tooMany = true;
        return false;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }
};
} // namespace

bool ParseContentJson(std::string_view text, nlohmann::json& out, std::string& error) {
    StructureCounter counter;
    if (!nlohmann::json::sax_parse(text, &counter)) {
        // sax_parse returns false both for a syntax error and for a stop by the counter; tooMany
        // tells which message applies.
        error = counter.tooMany ? "more than " + std::to_string(MAX_JSON_STRUCTURES) + " objects" : counter.error;
        out = nullptr;
        return false;
    }
    // With exceptions turned off, a failure comes back as a discarded value.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "not JSON";
        out = nullptr;
        return false;
    }
    return true;
}

size_t JsonDepth(const nlohmann::json& value, size_t limit) {
    size_t deepest = 0;
    // Each entry pairs a node with the number of containers around it. For {"a": [1]} the object
    // enters with 0 and gives 1, the array enters with 1 and gives 2, and the result is 2.
    std::vector<std::pair<const nlohmann::json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        if (depth + 1 > limit) return limit + 1;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *node)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::string JsonPreview(const nlohmann::json& value) {
    constexpr size_t MAX_PREVIEW = 80;
    // Must come before dump(), which recurses once per level. The limit of 4 also ends the walk
    // early on deep values.
    if (JsonDepth(value, 4) <= 4) {
        std::string text = value.dump();
        if (text.size() <= MAX_PREVIEW) return text;
        return text.substr(0, MAX_PREVIEW) + "...";
    }
    return std::string("a deeply nested ") + value.type_name();
}

} // namespace engine
