/*
 * Writes log lines to a stream, turning colour tags into terminal escape codes when colours are on
 * and leaving the tags as text otherwise. Log escapes control characters before a line gets here,
 * so the codes added by Colourise are not escaped themselves.
 */
#include "engine/log/TerminalSink.h"

#include "engine/core/ColorText.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
constexpr std::string_view OPEN = "<color=";
constexpr std::string_view CLOSE = "</color>";
constexpr std::string_view DEFAULT_COLOUR = "\x1b[39m";

// Builds a 24-bit foreground code; channels are clamped to 0..1 and rounded, so (1, 0.5, 0) gives
// 255;128;0.
std::string Escape(const Color& c) {
    auto byte = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))); };
    return "\x1b[38;2;" + byte(c.r) + ";" + byte(c.g) + ";" + byte(c.b) + "m";
}
} // namespace

#ifdef __EMSCRIPTEN__
// The browser's console is no terminal, though its stderr says it is one: it shows colour codes
// as text.
TerminalSink::TerminalSink() : TerminalSink(stderr, false) {}
#else
// When stderr is redirected to a file or pipe, isatty is not 1 and no codes are written.
TerminalSink::TerminalSink() : TerminalSink(stderr, isatty(STDERR_FILENO) == 1) {}
#endif

TerminalSink::TerminalSink(std::FILE* out, bool colours) : _out(out), _colours(colours) {}

std::string TerminalSink::Colourise(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 32);
    // Codes of the tags still open, innermost last. A terminal does not remember earlier colours,
    // so closing a nested tag must send the enclosing one's code again: A, B inside it, then two
    // closing tags give A, B, A, default.
    std::vector<std::string> open;
    size_t i = 0;
    while (i < line.size()) {
        if (line.substr(i, OPEN.size()) == OPEN) {
            size_t end = line.find('>', i + OPEN.size());
            Color c;
            // A tag with no '>' or an unreadable colour is copied as plain text.
            if (end != std::string_view::npos &&
                ParseTagColor(line.substr(i + OPEN.size(), end - i - OPEN.size()), c)) {
                std::string code = Escape(c);
                out += code;
                open.push_back(std::move(code));
                i = end + 1;
                continue;
            }
        } else if (line.substr(i, CLOSE.size()) == CLOSE && !open.empty()) {
            open.pop_back();
            out += open.empty() ? std::string(DEFAULT_COLOUR) : open.back();
            i += CLOSE.size();
            continue;
        }
        out += line[i++];
    }
    // Keeps an unclosed colour from running into the next line.
    if (!open.empty()) out += DEFAULT_COLOUR;
    return out;
}

void TerminalSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    if (!_colours) {
        std::fwrite(formatted.data(), 1, formatted.size(), _out);
        return;
    }
    std::string line = Colourise(std::string_view(formatted.data(), formatted.size()));
    std::fwrite(line.data(), 1, line.size(), _out);
}

} // namespace engine
