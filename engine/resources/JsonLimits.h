#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Content values deeper than this are refused before anything copies, prints or compares
// them: those operations recurse once per level and a hostile file would overflow the stack.
constexpr size_t MAX_JSON_VALUE_DEPTH = 64;

// JSON objects one content file may hold. The largest file of the game holds a few thousand;
// past this a file is refused before it can take hundreds of megabytes (lists are bounded by the
// file's size, and their nesting by MAX_JSON_VALUE_DEPTH where values are read).
constexpr size_t MAX_JSON_STRUCTURES = 200000;

// Parses a content file's text; false with the reason (the parser's message, or too many
// objects) when it cannot be used.
bool ParseContentJson(std::string_view text, nlohmann::json& out, std::string& error);

// The nesting depth of value (a scalar is 0, [1] is 1), counted without recursion and
// given up on past limit (then limit + 1 is returned).
size_t JsonDepth(const nlohmann::json& value, size_t limit = MAX_JSON_VALUE_DEPTH);

// A short description for messages: the value itself when small and shallow, else its kind.
std::string JsonPreview(const nlohmann::json& value);

} // namespace engine
