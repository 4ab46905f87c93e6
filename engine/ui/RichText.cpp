/*
 * Turns UTF-8 text with simple tags into a flat list of characters that each carry their full
 * look. ParseRichText walks the text once with a stack of styles: an opening tag pushes a changed
 * copy of the top, a closing tag pops it, and other characters are decoded and take the style on
 * top. Tags that fail to parse are emitted as ordinary characters, so no input stops the parse.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdint>

namespace engine {

namespace {
// One code point from UTF-8; bad bytes read as '?' one byte at a time.
char32_t Decode(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the number of continuation bytes, and -1 marks a byte
    // that cannot start a sequence.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? b : U'?';
    }
    // Keeps the payload bits of the lead byte. E2 82 AC has two extra bytes, so the mask is 0x0F
    // and c goes 0x2, 0x82, 0x20AC.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start.
        if ((n & 0xC0) != 0x80) {
            ++i;
            return U'?';
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

struct Style {
    float Size;
    Color Tint;
    bool Bold;
    bool Italic;
    char Tag; // what opened it: 's', 'c', 'b', 'i'
};

bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole string, so "12px" fails although its beginning parses.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

void ParseRichText(std::string_view text, float size, const Color& tint, bool bold, bool rich,
                   std::vector<StyledChar>& out, std::vector<std::string>* problems) {
    out.clear();
    // A fixed stack: nesting deeper than this is drawn with the innermost style kept.
    constexpr int MAX_DEPTH = 16;
    Style stack[MAX_DEPTH];
    int depth = 0;
    // The base style has tag 0, which no closing tag matches, and it is never popped.
    stack[0] = {size, tint, bold, false, 0};
    auto problem = [&](std::string what) {
        if (problems) problems->push_back(std::move(what));
    };
    size_t i = 0;
    while (i < text.size()) {
        const Style& st = stack[depth];
        if (rich && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' that comes before the next '>' means this one opens no tag. Just this
            // character is emitted, so in "a < b <i>c</i>" the later tags still work.
            if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
                problem("a tag without its '>' in \"" + std::string(text.substr(i, 24)) + "\"");
                out.push_back({U'<', st.Size, st.Tint, st.Bold, st.Italic});
                ++i;
                continue;
            }
            std::string_view tag = text.substr(i + 1, close - i - 1);
            bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.remove_prefix(1);
            std::string_view name = tag.substr(0, tag.find('='));
            std::string_view value = name.size() < tag.size() ? tag.substr(name.size() + 1) : std::string_view();
            char kind = name == "size" ? 's' : name == "color" ? 'c' : name == "b" ? 'b' : name == "i" ? 'i' : 0;
            bool ok = kind != 0;
            std::string why;
            if (!ok) why = "unknown tag <" + std::string(text.substr(i + 1, close - i - 1)) + ">";
            if (ok && closing) {
                // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" is
                // reported and shown, and both styles stay on.
                ok = depth > 0 && stack[depth].Tag == kind;
                if (!ok) why = "</" + std::string(name) + "> closes no open <" + std::string(name) + ">";
                else --depth;
            } else if (ok) {
                Style next = st;
                next.Tag = kind;
                if (kind == 's') {
                    float v = 0;
                    bool percent = !value.empty() && value.back() == '%';
                    ok = ParseNumber(percent ? value.substr(0, value.size() - 1) : value, v) && v > 0;
                    if (!ok) why = "bad size in <" + std::string(tag) + ">";
                    // A percentage is taken of the base size and not of the enclosing tag: with a
                    // base of 24, 50% gives 12 even inside a 150% tag.
                    next.Size = percent ? size * v / 100.0f : v;
                } else if (kind == 'c') {
                    ok = ParseTagColor(value, next.Tint);
                    if (!ok) why = "unknown colour '" + std::string(value) + "' in <" + std::string(tag) + ">";
                } else if (kind == 'b') {
                    next.Bold = true;
                } else {
                    next.Italic = true;
                }
                if (ok && depth + 1 < MAX_DEPTH) stack[++depth] = next;
            }
            if (ok) {
                i = close + 1;
                continue;
            }
            problem(std::move(why));
            // Shown as written.
            for (size_t k = i; k <= close;) out.push_back({Decode(text, k), st.Size, st.Tint, st.Bold, st.Italic});
            // The loop above stops exactly past the '>', because Decode never takes an ASCII byte
            // as part of a longer sequence.
            i = close + 1;
            continue;
        }
        char32_t c = Decode(text, i);
        out.push_back({c, st.Size, st.Tint, st.Bold, st.Italic});
    }
}

} // namespace engine
