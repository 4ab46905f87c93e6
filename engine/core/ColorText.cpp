/*
 * Turns the text of a colour tag into a Color with channels from 0 to 1. ParseTagColor strips a
 * pair of quotes, hands text after '#' to ParseHexColor and looks up the rest in NAMED. The output
 * is written only on success.
 */
#include "engine/core/ColorText.h"

#include <cstdint>

namespace engine {

namespace {
struct NamedColor {
    const char* Name;
    uint32_t Rgb;
};
constexpr NamedColor NAMED[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = Hex(s[2 * i]), lo = Hex(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, about 0.502.
        v[i] = (hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseTagColor(std::string_view s, Color& out) {
    // A lone quote is both front and back; the size check keeps it from passing as a pair.
    if (!s.empty() && s.front() == '"' && s.size() >= 2 && s.back() == '"') s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') return ParseHexColor(s.substr(1), out);
    // The match is exact, so "Red" is not found.
    for (auto& n : NAMED)
        if (s == n.Name) {
            out = {((n.Rgb >> 16) & 0xFF) / 255.0f, ((n.Rgb >> 8) & 0xFF) / 255.0f, (n.Rgb & 0xFF) / 255.0f, 1.0f};
            return true;
        }
    return false;
}

} // namespace engine
