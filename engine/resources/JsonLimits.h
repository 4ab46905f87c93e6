#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace engine {

// Content values deeper than this are refused before anything copies, prints or compares
// them: those operations recurse once per level and a hostile file would overflow the stack.
constexpr size_t MAX_JSON_VALUE_DEPTH = 64;

// The nesting depth of value (a scalar is 0, [1] is 1), counted without recursion and
// given up on past limit (then limit + 1 is returned).
size_t JsonDepth(const nlohmann::json& value, size_t limit = MAX_JSON_VALUE_DEPTH);

// A short description for messages: the value itself when small and shallow, else its kind.
std::string JsonPreview(const nlohmann::json& value);

} // namespace engine
